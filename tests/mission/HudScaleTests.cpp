// The real HUD under the player's HUD scale and colour-blind setting, and its popups with a pad alone.
#include <set>

#include "MissionScene.h"
#include "platform/kit/CharacterHealth.h"
#include "platform/kit/PlayerSettings.h"
#include "platform/render/Camera.h"
#include "platform/touch/TouchZone.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/PadNavigation.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UIRect.h"

namespace missiontest {
namespace {

// Base fixture for tests that change the player's settings while a scene is live. A test may leave
// any setting applied, because TearDown puts the defaults back before the base class ends the
// scene.
struct HudSettings : MissionScene {
    void TearDown() override {
        // An empty settings object means every field at its default. It goes in first because the
        // call still needs the engine behind e.
        kit::ApplyPlayerSettings(*e, {});
        MissionScene::TearDown();
    }
    // Each call hands over a whole new settings object, so hudScale is the one field that differs
    // from the defaults, whatever an earlier call had set.
    void Scale(float s) {
        kit::PlayerSettings p;
        p.hudScale = s;
        kit::ApplyPlayerSettings(*e, p);
    }
};

TEST_F(HudSettings, AtOneTheHudSitsAsBeforeAndAtTwoNothingLeavesTheScreen) {
    // The size is fixed before loading so that the screen centre is (640, 360), the point from
    // which the expected positions below are measured.
    e->screenWidth = 1280;
    e->screenHeight = 720;
    Load(0);
    Frames(2);
    // Where the pieces were placed before they were anchored where they sit.
    ui::Rect map = ui::ScreenRectOf(*Find("HUDCanvas/HudPanel/Minimap"));
    // The map's centre is at x 1180 and it is 180 wide, so its right edge is at 1270, ten pixels
    // inside the screen. Scaled by 2 about its own centre it would end at 1360, which is why the
    // loop below checks the edges at larger scales.
    EXPECT_NEAR(map.center().x, 640 + 540, 0.5f);
    EXPECT_NEAR(map.center().y, 360 + 170, 0.5f);
    ui::Rect ammo = ui::ScreenRectOf(*Find("HUDCanvas/HudPanel/AmmoPanel"));
    EXPECT_NEAR(ammo.center().x, 640 + 540, 0.5f);
    EXPECT_NEAR(ammo.center().y, 360 - 310, 0.5f);

    for (float s : {1.5f, 2.0f}) {
        Scale(s);
        // Direct children of the panel are checked. A hidden piece, or one without a UIRect, has
        // no place on the screen to test.
        for (GameObject* piece : Find("HUDCanvas/HudPanel")->transform().children()) {
            if (!piece->activeSelf() || !piece->GetComponent<ui::UIRect>()) continue;
            ui::Rect r = ui::ScreenRectOf(*piece);
            EXPECT_GE(r.x, -0.5f) << piece->name << " at " << s;
            EXPECT_GE(r.y, -0.5f) << piece->name << " at " << s;
            EXPECT_LE(r.xMax(), 1280.5f) << piece->name << " at " << s;
            EXPECT_LE(r.yMax(), 720.5f) << piece->name << " at " << s;
        }
        // The map must measure 270 at 1.5 and 360 at 2. Without this, a HUD that ignored the
        // setting would pass the edge checks above.
        EXPECT_NEAR(ui::ScreenRectOf(*Find("HUDCanvas/HudPanel/Minimap")).width, 180 * s, 0.5f);
    }
    // The popups keep their own size.
    EXPECT_FLOAT_EQ(Find("PopupCanvas")->GetComponent<ui::Canvas>()->scaleFactor(), 1);
}

TEST_F(HudSettings, TheMinimapMarksTargetsByShapeWithTheColourBlindSetting) {
    Load(1);
    Frames(1);
    StartPlay();
    GameObject* dot = e->FindPath("HUDCanvas/HudPanel/Minimap/TargetDot0");
    ASSERT_TRUE(dot) << "quest 1 shows its targets on the map";
    EXPECT_EQ(dot->GetComponent<ui::Image>()->sprite, "dot");
    kit::PlayerSettings p;
    p.colourBlindMarkers = true;
    kit::ApplyPlayerSettings(*e, p);
    // The setting is applied in mid-mission, so the map gets one frame to take it up. The same dot
    // object is then read again, which shows that its sprite changes in place.
    Frames(1);
    EXPECT_EQ(dot->GetComponent<ui::Image>()->sprite, "diamond");
    // The breath button waits in the touch controls the aim reads, out of sight until scoped.
    auto breath = e->FindObjectOfType<touch::TouchControls>()->Zone("Breath");
    // Two separate demands: the zone must exist so that the aim can read it, and it must be
    // hidden. A missing zone would fail here and not pass as an invisible one.
    ASSERT_TRUE(breath);
    EXPECT_FALSE(breath->visible);
}

TEST_F(HudSettings, NameTagsCarryTheRoleShapeWithTheColourBlindSetting) {
    Load(1);
    Frames(1);
    StartPlay();
    kit::PlayerSettings p;
    p.colourBlindMarkers = true;
    kit::ApplyPlayerSettings(*e, p);
    // The player stands up on the roof first: a tag shows only where the view reaches the person,
    // and an eye still below the parapet's top sees none.
    Frames(30);
    render::Camera* cam = render::Camera::main();
    ASSERT_TRUE(cam);
    // Each one brought close in front of the view, where its tag shows (namesakes together).
    Vec3 at = cam->transform().position() + cam->transform().forward() * 8;
    auto bring = [&](const std::string& name, Vec3 where) {
        int n = 0;
        for (auto& h : e->FindObjectsOfType<kit::CharacterHealth>())
            if (h->gameObject().name == name && h->gameObject().activeInHierarchy()) {
                h->transform().SetPosition({where.x, where.y - 1.2f, where.z});
                ++n;
            }
        return n;
    };
    for (auto [name, shape] : {std::pair{"Boss 1", "diamond"}, {"Patrol", "triangle"}}) {
        ASSERT_GT(bring(name, at), 0) << name;
        Frames(2);
        GameObject* mark = e->FindPath(std::string("Name Tags/") + name + " Tag/Mark");
        ASSERT_TRUE(mark) << name;
        EXPECT_TRUE(mark->activeInHierarchy()) << name;
        EXPECT_EQ(mark->GetComponent<ui::Image>()->sprite, shape) << name;
        if (std::string(name) == "Boss 1") {
            // Without the setting the tag is the name alone, as it always was.
            kit::ApplyPlayerSettings(*e, {});
            Frames(1);
            EXPECT_FALSE(mark->activeSelf());
            kit::ApplyPlayerSettings(*e, p);
        }
        bring(name, at + Vec3{500, 0, 0});  // out of the way of the next one
    }
}

}  // namespace
}  // namespace missiontest

namespace missiontest {
namespace {

// Every control the pad can reach from the first focus, stepping the d-pad in each direction.
std::set<std::string> PadReachable(Engine& e, std::set<std::string>* all) {
    std::vector<ui::Selectable*> controls;
    auto take = [&](ui::Selectable* s) {
        // Controls that refuse input or have no width are left out, since the focus is not
        // expected to land on them.
        if (s && s->CanTakeInput() && ui::ScreenRectOf(s->gameObject()).width > 0) controls.push_back(s);
    };
    for (auto& b : e.FindObjectsOfType<ui::Button>()) take(b.get());
    for (auto& s : e.FindObjectsOfType<ui::Slider>()) take(s.get());
    for (auto* c : controls) all->insert(c->gameObject().Path());
    std::set<std::string> seen;
    std::vector<ui::Selectable*> todo;
    // With no current control, the navigation is asked where the focus would begin.
    if (auto* first = ui::PadNavigation::Next(controls, nullptr, {0, -1})) todo.push_back(first);
    while (!todo.empty()) {
        ui::Selectable* s = todo.back();
        todo.pop_back();
        // A path already seen is dropped here. Stepping back and forth between two neighbours
        // would otherwise never end.
        if (!seen.insert(s->gameObject().Path()).second) continue;
        for (Vec2 d : {Vec2{0, 1}, Vec2{0, -1}, Vec2{-1, 0}, Vec2{1, 0}})
            if (auto* n = ui::PadNavigation::Next(controls, s, d)) todo.push_back(n);
    }
    return seen;
}

// Adds the popup walk to the settings fixture, for the tests that have to manage with the d-pad.
struct PadOnly : HudSettings {
    // Opens each popup alone and checks that the d-pad reaches every control in it.
    void CheckPopups(const std::vector<std::string>& popups) {
        for (const std::string& path : popups) {
            GameObject* popup = Find(path);
            if (!popup) continue;
            popup->SetActive(true);
            Frames(2);
            std::set<std::string> all;
            // The search covers the whole engine, not just the popup, so a control elsewhere that
            // still takes input must be reachable too.
            std::set<std::string> reached = PadReachable(*e, &all);
            // An empty set would make the loop below pass without testing a single control.
            EXPECT_FALSE(all.empty()) << path;
            for (const std::string& c : all) EXPECT_TRUE(reached.count(c)) << c << " cannot be reached in " << path;
            popup->SetActive(false);
            Frames(1);
        }
    }
};

TEST_F(PadOnly, EveryPopupOfTheMissionAndTheOptionsPageCanBeWalkedWithTheDpad) {
    e->screenWidth = 1280;
    e->screenHeight = 720;
    Load(1);
    Frames(1);
    StartPlay();
    // The popups are switched on directly, so the success and fail ones can be walked without the
    // mission having an outcome.
    CheckPopups({"PopupCanvas/PausePopUp", "PopupCanvas/SettingsPopUp", "PopupCanvas/QuestInfoPanel",
                 "PopupCanvas/SuccessPopUp", "PopupCanvas/FailPopUp", "PopupCanvas/FailWithSkipPopUp",
                 "PopupCanvas/RateUsPopUp", "PopupCanvas/OptionsPopUp"});
}

TEST_F(PadOnly, TheMainMenuAndItsPopupsCanBeWalkedWithTheDpad) {
    e->screenWidth = 1280;
    e->screenHeight = 720;
    e->prefs.SetInt("Privacy", 1);
    ASSERT_TRUE(engine::EngineInternal::LoadNow(*e, "MainMenu"));
    Frames(3);
    std::set<std::string> all;
    std::set<std::string> reached = PadReachable(*e, &all);
    for (const std::string& c : all) EXPECT_TRUE(reached.count(c)) << c << " cannot be reached in the main menu";
    CheckPopups(
        {"OptionsCanvas/OptionsPopUp", "MainCanvas/RateUsPanel", "MainCanvas/ResetPanel", "MainCanvas/ExitScreen"});
}

TEST_F(PadOnly, TheQuestChoiceAndTheShopCanBeWalkedWithTheDpad) {
    e->screenWidth = 1280;
    e->screenHeight = 720;
    e->prefs.SetInt("SavedQuest", 9);
    for (const char* scene : {"CrazyLevelScene", "InAppPurchase"}) {
        ASSERT_TRUE(engine::EngineInternal::LoadNow(*e, scene));
        Frames(3);
        std::set<std::string> all;
        std::set<std::string> reached = PadReachable(*e, &all);
        // A single control would count as reached just by holding the first focus, so at least two
        // are needed for the d-pad to be tested.
        EXPECT_GT(all.size(), 1u) << scene;
        for (const std::string& c : all) EXPECT_TRUE(reached.count(c)) << c << " cannot be reached in " << scene;
    }
}

TEST_F(PadOnly, TheHudsPopupsOpenAndCloseFromThePad) {
    Load(1);
    Frames(1);
    StartPlay();
    ASSERT_GT(e->time.timeScale(), 0);
    // One full press: down for a frame, then up for two. The release lets the same button count as
    // a new press next time, as with East twice in a row below.
    auto pad = [&](PadButton b) {
        e->input.InjectPadButton(b, true);
        Frames(1);
        e->input.InjectPadButton(b, false);
        Frames(2);
    };
    pad(PadButton::DpadDown);  // the HUD's settings
    EXPECT_TRUE(Active("PopupCanvas/SettingsPopUp"));
    EXPECT_EQ(e->time.timeScale(), 0);
    ASSERT_TRUE(Click("PopupCanvas/SettingsPopUp/MoreSettings"));
    Frames(1);
    EXPECT_TRUE(Active("PopupCanvas/OptionsPopUp"));
    // The options page lies over the settings popup, and one press must close just the upper one.
    // If both answered the same press, the settings popup would be gone as well.
    pad(PadButton::East);  // backs out of the options page only
    EXPECT_FALSE(Active("PopupCanvas/OptionsPopUp"));
    EXPECT_TRUE(Active("PopupCanvas/SettingsPopUp"));
    pad(PadButton::East);  // and then of the settings popup, which resumes
    EXPECT_FALSE(Active("PopupCanvas/SettingsPopUp"));
    EXPECT_GT(e->time.timeScale(), 0);
    pad(PadButton::DpadUp);  // the quest's statement
    EXPECT_TRUE(Active("PopupCanvas/QuestInfoPanel"));
    pad(PadButton::East);
    EXPECT_FALSE(Active("PopupCanvas/QuestInfoPanel"));
    EXPECT_GT(e->time.timeScale(), 0);
}

}  // namespace
}  // namespace missiontest
