// The settings that make the game readable and hearable for more players: text and HUD scale,
// colour-blind-safe markers, captions for the sounds that matter, and the breath's touch button.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "KitTestScene.h"
#include "platform/kit/Captions.h"
#include "platform/kit/Markers.h"
#include "platform/kit/PlayerSettings.h"
#include "platform/kit/SettingsPanel.h"
#include "platform/kit/SniperAim.h"
#include "platform/kit/SniperHud.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/touch/TouchControls.h"
#include "platform/touch/TouchZone.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIRect.h"
#include "platform/ui/UiSetup.h"

namespace {

using namespace engine;

// The settings in force are the game's, shared by every engine: each test starts and ends at the defaults.
struct Settings : kittest::KitFixture {
    Settings() { kit::ApplyPlayerSettings(engine, {}); }
    ~Settings() override { kit::ApplyPlayerSettings(engine, {}); }
    void Apply(const std::function<void(kit::PlayerSettings&)>& change) {
        kit::PlayerSettings s;
        change(s);
        kit::ApplyPlayerSettings(engine, s);
    }
};

TEST_F(Settings, TextAndHudScaleAreClampedAndTheHudGrowsInPlace) {
    struct Case {
        float asked, held;
    };
    for (Case c : {Case{0.1f, 0.75f}, Case{1.5f, 1.5f}, Case{5, 2}, Case{std::nanf(""), 1}}) {
        Apply([&](kit::PlayerSettings& s) { s.textScale = s.hudScale = c.asked; });
        EXPECT_FLOAT_EQ(ui::Text::scale(), c.held) << c.asked;
        EXPECT_FLOAT_EQ(ui::Canvas::hudScale(), c.held) << c.asked;
    }

    engine.screenWidth = 1280;
    engine.screenHeight = 720;
    GameObject& hud = engine.CreateObject("HUD");
    hud.AddComponent<ui::Canvas>()->followsHudScale = true;
    GameObject& menu = engine.CreateObject("Menu");
    menu.AddComponent<ui::Canvas>();
    // A map in the top-right corner, anchored where it sits.
    GameObject& map = engine.CreateObject("Map", &hud.transform());
    auto r = map.AddComponent<ui::UIRect>();
    r->anchorMin = r->anchorMax = r->pivot = {0.99f, 0.81f};
    r->sizeDelta = {180, 180};
    auto text = map.AddComponent<ui::Text>();
    text->fontSize = 20;
    GameObject& row = engine.CreateObject("Row", &menu.transform());
    auto rowText = row.AddComponent<ui::Text>();
    rowText->fontSize = 20;
    rowText->scaleLimit = 1.25f;

    Apply([](kit::PlayerSettings&) {});
    ui::Rect at1 = ui::ScreenRectOf(map);
    Apply([](kit::PlayerSettings& s) {
        s.hudScale = 2;
        s.textScale = 2;
    });
    ui::Rect at2 = ui::ScreenRectOf(map);
    EXPECT_FLOAT_EQ(at2.width, 2 * at1.width);
    EXPECT_GE(at2.x, 0);
    EXPECT_GE(at2.y, 0);
    EXPECT_LE(at2.xMax(), 1280.01f);
    EXPECT_LE(at2.yMax(), 720.01f);
    EXPECT_TRUE(at2.Contains(at1.center()));  // grown where it was, not moved away
    // Only the HUD follows the HUD scale; every text follows the text scale up to its own limit.
    EXPECT_FLOAT_EQ(menu.GetComponent<ui::Canvas>()->scaleFactor(), 1);
    EXPECT_FLOAT_EQ(text->drawnFontSize(), 40);
    EXPECT_FLOAT_EQ(rowText->drawnFontSize(), 25);
}

// A mission controller with one open objective, for the marker roles.
class OneTarget : public kittest::TestMission {
    LS_COMPONENT(OneTarget)
public:
    std::vector<OpenObjective> OpenObjectives() const override { return {{"Boss1", 1}}; }
    static void Describe(Describer<OneTarget>&) {}
};

TEST_F(Settings, EachRoleHasItsOwnShapeOnlyWithTheColourBlindSetting) {
    RegisterComponents<OneTarget>();
    engine.CreateObject("GameManager").AddComponent<OneTarget>();
    EXPECT_EQ(kit::RoleOf("Boss 1", 2), kit::MarkerRole::Target);  // whitespace as the reports count it
    EXPECT_EQ(kit::RoleOf("Boss 1", 1), kit::MarkerRole::Target);
    EXPECT_EQ(kit::RoleOf("Guard", 2), kit::MarkerRole::Enemy);
    EXPECT_EQ(kit::RoleOf("Guard", 3), kit::MarkerRole::Enemy);
    EXPECT_EQ(kit::RoleOf("Baker", 1), kit::MarkerRole::Civilian);

    const kit::MarkerRole roles[] = {kit::MarkerRole::Target, kit::MarkerRole::Enemy, kit::MarkerRole::Civilian};
    std::set<std::string> shapes;
    for (kit::MarkerRole role : roles) {
        kit::MarkerStyle off = kit::StyleFor(role, false), on = kit::StyleFor(role, true);
        EXPECT_EQ(off.sprite, "dot") << kit::RoleName(role);
        EXPECT_NE(on.sprite, "dot") << kit::RoleName(role);
        EXPECT_EQ(on.color, off.color) << kit::RoleName(role);  // the shape is added, the colour kept
        shapes.insert(on.sprite);
    }
    EXPECT_EQ(shapes.size(), 3u);
    // The setting in force picks the style.
    EXPECT_EQ(kit::StyleFor(kit::MarkerRole::Enemy).sprite, "dot");
    Apply([](kit::PlayerSettings& s) { s.colourBlindMarkers = true; });
    EXPECT_EQ(kit::StyleFor(kit::MarkerRole::Enemy).sprite, kit::StyleFor(kit::MarkerRole::Enemy, true).sprite);
}

struct Captions : Settings {
    kit::NpcAttack* attack = nullptr;
    kit::CaptionLine* line = nullptr;
    void SetUp() override {
        ui::Install(engine);
        physics::Install(engine);
        BuildBasics();
        GameObject& hud = engine.CreateObject("HUD");
        hud.AddComponent<ui::Canvas>();
        GameObject& o = engine.CreateObject("Captions", &hud.transform());
        o.AddComponent<ui::Text>();
        line = o.AddComponent<kit::CaptionLine>().get();
        kittest::TestBrain& npc = AddNpc("Gunner", {-30, 0, 0}, 2);  // on the player's left
        attack = npc.gameObject().AddComponent<kit::NpcAttack>().get();
        attack->burstShots = 1;
        npc.target = player->transform().ref();
        npc.lastVisibleTargetPosition = player->transform().position();
        Frames(2);
    }
    std::string Shown() { return line->GetComponent<ui::Text>()->text; }
};

TEST_F(Captions, AHeardShotIsCaptionedWithItsDirectionAndExpires) {
    attack->Fire();
    Frames(1);
    EXPECT_EQ(Shown(), "") << "captions are off by default";

    Apply([](kit::PlayerSettings& s) { s.captions = true; });
    attack->Fire();
    Frames(1);
    EXPECT_EQ(Shown(), "[Gunshot, left]");
    attack->Fire();  // the same cue again replaces its line
    kit::PostCaption(kit::CaptionCue::Alert, {0, 0, 20});
    Frames(1);
    EXPECT_EQ(Shown(), "[Gunshot, left]\n[Alarm raised, ahead]");
    Seconds(line->showTime + 0.1f);
    EXPECT_EQ(Shown(), "");
    // Footsteps are told only when close.
    kit::PostCaption(kit::CaptionCue::Footsteps, {0, 0, -30});
    kit::PostCaption(kit::CaptionCue::Footsteps, {0, 0, -4});
    Frames(1);
    EXPECT_EQ(Shown(), "[Footsteps close, behind]");
    // Turning the setting off clears what is shown.
    Apply([](kit::PlayerSettings& s) { s.captions = false; });
    Frames(1);
    EXPECT_EQ(Shown(), "");
}

TEST(CaptionDirection, EightSidesOfTheView) {
    const Vec3 north{0, 0, 1};
    struct Case {
        Vec3 offset, forward;
        const char* side;
    };
    for (const Case& c :
         {Case{{0, 0, 10}, north, "ahead"}, Case{{10, 0, 0}, north, "right"}, Case{{-10, 0, 0}, north, "left"},
          Case{{0, 0, -10}, north, "behind"}, Case{{7, 0, 7}, north, "ahead right"},
          Case{{-7, 0, -7}, north, "behind left"}, Case{{10, 0, 0}, {1, 0, 0}, "ahead"},
          Case{{0, 0, 10}, {1, 0, 0}, "left"}, Case{{0, 5, 0}, north, "here"}})
        EXPECT_EQ(kit::CaptionDirection(c.offset, c.forward), c.side) << c.offset.x << "," << c.offset.z;
}

TEST_F(Settings, TheBreathButtonIsThereOnlyWhileASniperScopeIsUp) {
    BuildBasics();
    auto aim = player->AddComponent<kit::SniperAim>();
    GameObject& controls = engine.CreateObject("TouchControls");
    controls.AddComponent<touch::TouchControls>();
    GameObject& b = engine.CreateObject("Breath", &controls.transform());
    auto zone = b.AddComponent<touch::TouchZone>();
    b.AddComponent<kit::ShowWhileScoped>();
    Frames(2);
    EXPECT_FALSE(zone->visible);
    EXPECT_FALSE(zone->zoneEnabled);
    aim->scoped = true;  // as the aim sets it each frame while a stepped scope is up
    b.GetComponent<kit::ShowWhileScoped>()->LateUpdate();
    EXPECT_TRUE(zone->visible);
    EXPECT_TRUE(zone->zoneEnabled);
    aim->scoped = false;
    b.GetComponent<kit::ShowWhileScoped>()->LateUpdate();
    EXPECT_FALSE(zone->visible);
    EXPECT_FALSE(zone->zoneEnabled);
}

}  // namespace

namespace {

// The options page with a pad alone: the new rows step and wrap, East stops listening for a key
// (which a pad cannot give), and then closes the page.
TEST_F(Settings, TheOptionsPageStepsItsNewRowsAndBacksOutWithThePad) {
    ui::Install(engine);
    engine.screenWidth = 1280;
    engine.screenHeight = 720;
    GameObject& canvas = engine.CreateObject("Canvas");
    canvas.AddComponent<ui::Canvas>();
    GameObject& p = engine.CreateObject("Options", &canvas.transform());
    auto panel = p.AddComponent<kit::SettingsPanel>();
    Frames(1);
    for (int i = 0; i < 3; ++i) panel->StepEffectsVolume(1);  // at the top: wraps to silence, then up
    EXPECT_FLOAT_EQ(kit::PlayerSettings::Load(engine.prefs).effectsVolume, 0.2f);
    panel->StepHudScale(-1);
    EXPECT_FLOAT_EQ(kit::AppliedSettings().hudScale, 0.75f);
    EXPECT_FLOAT_EQ(ui::Canvas::hudScale(), 0.75f);  // in force at once, not only saved
    panel->ToggleCaptions();
    EXPECT_TRUE(kit::AppliedSettings().captions);

    auto pad = [&](PadButton b) {
        engine.input.InjectPadButton(b, true);
        Frames(1);
        engine.input.InjectPadButton(b, false);
        Frames(1);
    };
    panel->StartRebind("Reload", false);
    Frames(1);
    pad(PadButton::East);
    EXPECT_EQ(panel->listeningAction, "");
    EXPECT_TRUE(p.activeSelf()) << "the press that stopped listening does not also close the page";
    pad(PadButton::East);
    EXPECT_FALSE(p.activeSelf());
}

// The language row: every text changes at once, on the page and off it, and the choice is saved
// and outlives the reset of progress.
TEST_F(Settings, TheLanguageRowChangesEveryTextAtOnceAndIsKept) {
    engine.assetsDir = LONGSHOT_ASSETS_DIR;
    ui::Install(engine);
    GameObject& canvas = engine.CreateObject("Canvas");
    canvas.AddComponent<ui::Canvas>();
    auto hud = engine.CreateObject("Ammo", &canvas.transform()).AddComponent<ui::Text>();
    hud->SetKey("hud.ammo");
    GameObject& p = engine.CreateObject("Options", &canvas.transform());
    auto panel = p.AddComponent<kit::SettingsPanel>();
    Frames(1);
    auto has = [&](const std::string& line) {
        auto lines = panel->Lines();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    };
    EXPECT_TRUE(has("Language: English"));
    EXPECT_TRUE(has("Reload: R / West"));

    panel->CycleLanguage();
    EXPECT_EQ(hud->text, "MUNITION") << "in force at once, without a frame";
    EXPECT_TRUE(has("Sprache: Deutsch"));
    EXPECT_TRUE(has("Nachladen: R / West"));
    EXPECT_EQ(p.transform().Find("Close")->GetChild(0).gameObject().GetComponent<ui::Text>()->text, "Schließen");
    EXPECT_EQ(engine.prefs.GetString("Language"), "de");
    kit::PlayerSettings::Forget(engine.prefs);
    EXPECT_EQ(kit::PlayerSettings::Load(engine.prefs).language, "de");

    panel->CycleLanguage();  // past the last language: English again
    EXPECT_EQ(hud->text, "AMMO");
    EXPECT_TRUE(has("Language: English"));
}

}  // namespace
