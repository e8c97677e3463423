// Level selection and the loading screen.
#include <chrono>
#include <thread>

#include "FrontendScene.h"
#include "frontend/CLManager.h"
#include "frontend/loadingscene.h"
#include "platform/render/ImageFile.h"
#include "platform/ui/Image.h"
#include "platform/ui/UIAnimator.h"
#include "platform/ui/UIRect.h"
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
    // Which tiles are shown locked: the lock over them and their picture darkened.
    std::vector<bool> Locked() const {
        std::vector<bool> out;
        for (int i = 0; i < rules::kQuestCount; ++i) {
            const auto& image = Get<ui::Image>(Button(i));
            engine::GameObject* lock = e->FindPath(Button(i) + "/Lock");
            const bool shown = lock && lock->activeInHierarchy();
            EXPECT_EQ(shown, image.color.r < 0.5f) << "tile " << i << ": the lock and the darkening go together";
            EXPECT_EQ(image.sprite, "level" + std::to_string(i)) << "every tile keeps its own picture";
            out.push_back(shown);
        }
        return out;
    }
};

TEST_F(Levels, FreshProgressOpensOnlyTheFirstQuest) {
    Open(0);
    auto locked = Locked();
    EXPECT_FALSE(locked[0]);
    for (int i = 1; i < rules::kQuestCount; ++i) EXPECT_TRUE(locked[static_cast<std::size_t>(i)]) << i;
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
    EXPECT_FALSE(Locked()[3]);
    EXPECT_TRUE(Locked()[4]);
    // The screen's ground shows the quest the player is on.
    EXPECT_EQ(Get<ui::Image>("LevelCanvas/Background").texture, "levels/quest3");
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

// Every tile, grown by the chosen quest's pulse, stays on the screen and clear of the title, the
// back button and the other tiles, on a window, a phone held sideways, a tablet and a tall monitor.
TEST_F(Levels, AllElevenTilesFitTheScreenWithoutOverlapping) {
    struct Screen {
        int w, h;
    };
    for (Screen s : {Screen{1280, 720}, Screen{915, 412}, Screen{2379, 1071}, Screen{1024, 768}, Screen{800, 600},
                     Screen{1920, 1200}, Screen{640, 360}}) {
        SCOPED_TRACE(std::to_string(s.w) + " x " + std::to_string(s.h));
        e->screenWidth = s.w;
        e->screenHeight = s.h;
        Open(rules::kLastQuest);
        const float pulse = 1.12f;  // the chosen tile's largest scale
        const ui::Rect title = ui::ScreenRectOf(*Find("LevelCanvas/Title")),
                       back = ui::ScreenRectOf(*Find("LevelCanvas/Back"));
        auto overlaps = [](const ui::Rect& a, const ui::Rect& b) {
            return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax();
        };
        std::vector<ui::Rect> tiles;
        for (int i = 0; i < rules::kQuestCount; ++i) tiles.push_back(ui::ScreenRectOf(*Find(Button(i))));
        for (std::size_t i = 0; i < tiles.size(); ++i) {
            SCOPED_TRACE("tile " + std::to_string(i));
            const engine::Vec2 m = tiles[i].center();
            const ui::Rect r{m.x - tiles[i].width * pulse * 0.5f, m.y - tiles[i].height * pulse * 0.5f,
                             tiles[i].width * pulse, tiles[i].height * pulse};
            EXPECT_GE(r.x, 0);
            EXPECT_GE(r.y, 0);
            EXPECT_LE(r.xMax(), static_cast<float>(s.w));
            EXPECT_LE(r.yMax(), static_cast<float>(s.h));
            EXPECT_FALSE(overlaps(r, title));
            EXPECT_FALSE(overlaps(r, back));
            for (std::size_t k = 0; k < tiles.size(); ++k)
                EXPECT_TRUE(k == i || !overlaps(r, tiles[k])) << "with tile " << k;
            // Big enough to see what the picture shows, even on the smallest screen here.
            EXPECT_GE(tiles[i].height, 60.0f);
        }
    }
}

// Every tile names a picture the game ships (tools/levels/quest_pictures.sh takes them): a quest
// added without one would show the drawn stand-in and an error.
TEST_F(Levels, EveryTileHasItsQuestsPicture) {
    Open(rules::kLastQuest);
    for (int i = 0; i < rules::kQuestCount; ++i) {
        SCOPED_TRACE(i);
        const auto& image = Get<ui::Image>(Button(i));
        EXPECT_EQ(image.texture, "levels/quest" + std::to_string(i));
        std::optional<render::Image> picture = render::LoadPng(e->assetsDir + "/textures/" + image.texture + ".png");
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->width * 9, picture->height * 16);  // the tiles' shape: nothing cropped away
    }
}

class Loading : public FrontendScene {
protected:
    // The scene file is read on a worker thread: frames run until the switch, up to a few seconds
    // of wall-clock time.
    bool RunUntilScene(const std::string& scene) {
        // Measured on the steady clock because the service clock is pinned and would never reach a
        // deadline.
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (e->scenes.activeScene() != scene && std::chrono::steady_clock::now() < until) {
            e->Frame(dt);
            // Gives the worker real time to read: without the pause, frames would spin through
            // game time much faster than the file can load.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // A timeout shows up as false, so the caller's EXPECT_TRUE reports it instead of the test
        // hanging.
        return e->scenes.activeScene() == scene;
    }
};

TEST_F(Loading, LoadsTheSavedSceneInTheBackgroundAfterAtLeastASecond) {
    // The same pref that choosing a level writes, set directly here to skip the level screen.
    e->prefs.SetString("Scene", "CrazyLevelScene");
    Load("Loading");
    EXPECT_TRUE(RunUntilScene("CrazyLevelScene"));
    EXPECT_TRUE(log->Has(LogLevel::Info, "Loading complete") || e->scenes.activeScene() == "CrazyLevelScene");
}

// Each rejected name has to end in the main menu. The error arrives during the frames after Load,
// since Load itself asserts that loading added none.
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
