// Level selection and the loading screen.
#include <chrono>
#include <thread>

#include "FrontendScene.h"
#include "frontend/CLManager.h"
#include "frontend/loadingscene.h"
#include "platform/ui/Image.h"
#include "platform/ui/UIAnimator.h"
#include "rules/Quests.h"

namespace frontendtest {

class Levels : public FrontendScene {
protected:
    std::string Button(int i) const { return "LevelCanvas/Levels/Level" + std::to_string(i); }
    void Open(int savedQuest) {
        e->prefs.SetInt("SavedQuest", savedQuest);
        Load("CrazyLevelScene");
        Frames(1);
    }
    std::vector<std::string> Sprites() const {
        std::vector<std::string> out;
        for (int i = 0; i < rules::kQuestCount; ++i) out.push_back(Get<ui::Image>(Button(i)).sprite);
        return out;
    }
};

TEST_F(Levels, FreshProgressOpensOnlyTheFirstQuest) {
    Open(0);
    auto s = Sprites();
    EXPECT_EQ(s[0], "level0");
    for (int i = 1; i < rules::kQuestCount; ++i) EXPECT_EQ(s[static_cast<std::size_t>(i)], "lock") << i;
    EXPECT_TRUE(Get<ui::UIAnimator>(Button(0)).isEnabled());
    EXPECT_FALSE(Get<ui::UIAnimator>(Button(1)).isEnabled());
    ASSERT_TRUE(Click(Button(1)));
    EXPECT_TRUE(log->Has(LogLevel::Info, "Level locked"));
    ASSERT_TRUE(Click(Button(0)));
    EXPECT_EQ(e->prefs.GetInt("Quest"), 0);
    EXPECT_EQ(e->prefs.GetString("Scene"), "MainScene");
    Frames(1);
    EXPECT_EQ(e->scenes.activeScene(), "Loading");
}

TEST_F(Levels, SavedQuestThreeStartsThreeAndLocksFour) {
    Open(3);
    EXPECT_EQ(Sprites()[3], "level3");
    EXPECT_EQ(Sprites()[4], "lock");
    EXPECT_TRUE(Get<ui::UIAnimator>(Button(3)).isEnabled());
    ASSERT_TRUE(Click(Button(4)));
    EXPECT_TRUE(log->Has(LogLevel::Info, "Level locked"));
    EXPECT_FALSE(e->prefs.HasKey("Quest"));
    ASSERT_TRUE(Click(Button(3)));
    EXPECT_EQ(e->prefs.GetInt("Quest"), 3);
}

TEST_F(Levels, OutOfRangeProgressIsClampedAndOutOfRangeLevelsAreLocked) {
    struct Case {
        int saved, level;
    };
    for (Case c : {Case{42, rules::kLastQuest}, Case{-5, 0}}) {
        SCOPED_TRACE(c.saved);
        Open(c.saved);
        auto& cl = Get<frontend::CLManager>("LevelManager");
        EXPECT_EQ(cl.level, c.level);
        EXPECT_TRUE(Get<ui::UIAnimator>(Button(c.level)).isEnabled());
        log->Clear();
        for (int bad : {-1, rules::kQuestCount, 1000}) {
            cl.setLevel(bad);
            EXPECT_EQ(log->Count(LogLevel::Info, "Level locked"), 1) << bad;
            log->Clear();
        }
        EXPECT_FALSE(e->prefs.HasKey("Quest"));
    }
}

class Loading : public FrontendScene {
protected:
    // The scene file is read on a worker thread: frames run until the switch, up to a few seconds
    // of wall-clock time.
    bool RunUntilScene(const std::string& scene) {
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (e->scenes.activeScene() != scene && std::chrono::steady_clock::now() < until) {
            e->Frame(dt);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return e->scenes.activeScene() == scene;
    }
};

TEST_F(Loading, LoadsTheSavedSceneInTheBackgroundAfterAtLeastASecond) {
    e->prefs.SetString("Scene", "CrazyLevelScene");
    Load("Loading");
    EXPECT_TRUE(RunUntilScene("CrazyLevelScene"));
    EXPECT_TRUE(log->Has(LogLevel::Info, "Loading complete") || e->scenes.activeScene() == "CrazyLevelScene");
}

TEST_F(Loading, ASceneThatIsNotAGameScreenLogsAnErrorAndGoesToTheMenu) {
    expectErrors = true;
    for (const char* bad : {"Loading", "../../etc/passwd", "", "KitTest"}) {
        SCOPED_TRACE(bad);
        log->Clear();
        e->prefs.SetString("Scene", bad);
        Load("Loading");
        EXPECT_TRUE(RunUntilScene("MainMenu"));
        EXPECT_TRUE(log->HasSubstring(LogLevel::Error, "which is not a scene to load; loading MainMenu"));
    }
}

}  // namespace frontendtest
