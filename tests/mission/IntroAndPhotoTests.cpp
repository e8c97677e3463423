// The quest-0 intro, the photo objective and the level triggers.
#include "MissionScene.h"
#include "mission/CameraSnap.h"
#include "mission/TrapToAttack.h"
#include "mission/snapshotColider.h"
#include "platform/kit/KillMessage.h"
#include "platform/kit/WeaponInventory.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/render/Camera.h"
#include "platform/touch/TouchZone.h"
#include "platform/ui/Text.h"

namespace missiontest {
namespace {

// True only when the zone exists and both its flags are set. A name with no zone also gives false,
// so a check that a zone is not shown cannot tell a hidden zone from an absent one.
bool ZoneShown(GameObject* controls, const std::string& name) {
    auto z = controls->GetComponent<touch::TouchControls>()->Zone(name);
    return z && z->zoneEnabled && z->visible;
}

TEST_F(MissionScene, QuestZeroIntroLastsTwelveSeconds) {
    Load(0);
    Frames(1);
    // Walked twice below: each of these is off near the end of the intro and on again once it is
    // over.
    const char* hidden[] = {"HUDCanvas/HudPanel/Minimap", "HUDCanvas/HudPanel/PauseButton",
                            "HUDCanvas/HudPanel/HealthBar", "HUDCanvas/HudPanel/TimePanel",
                            "HUDCanvas/HudPanel/SettingsButton/Gear0"};
    // The player has no control during the shots: a held fire button and walk key read as idle.
    auto in = Find("Player")->GetComponent<kit::PlayerInput>();
    // Both keys go down before the intro runs and come up only after the walk check at its end, so
    // one unbroken hold has to read as idle first and as walking later, with no new press.
    e->input.InjectKey(Key::Mouse0, true);
    e->input.InjectKey(Key::W, true);
    // This run and the 0.4 s one below bracket the end of the intro: still running at about 11.8
    // s, over at about 12.2 s.
    Run(11.8f);
    EXPECT_FALSE(in->fireHold);
    EXPECT_EQ(in->moveY, 0);
    EXPECT_TRUE(Active("Intro/CutsceneCamera"));
    EXPECT_TRUE(Active("HUDCanvas/HudPanel/CutSceneText"));
    EXPECT_TRUE(Active("Intro/IntroActors"));
    EXPECT_TRUE(Active("PhotoTrigger"));
    for (auto p : hidden) EXPECT_FALSE(Active(p)) << p;
    EXPECT_FALSE(Active("PopupCanvas/InfoPopUp"));
    Run(0.4f);
    EXPECT_FALSE(Active("Intro/CutsceneCamera"));
    EXPECT_FALSE(Active("Intro/IntroActors"));
    for (auto p : hidden) EXPECT_TRUE(Active(p)) << p;
    EXPECT_EQ(in->moveY, 1) << "the walk key works again once the intro is over";
    e->input.InjectKey(Key::Mouse0, false);
    e->input.InjectKey(Key::W, false);
    EXPECT_TRUE(Active("HUDCanvas/HudPanel/CameraSettingPanel"));
    EXPECT_TRUE(Active("PopupCanvas/InfoPopUp"));
    auto inv = Find("Player/CameraRig/MainCamera/Weapons")->GetComponent<kit::WeaponInventory>();
    Run(0.5f);
    EXPECT_EQ(inv->currentWeapon, 15);
    StartPlay();
    GameObject* controls = Find("TouchControls");
    EXPECT_TRUE(ZoneShown(controls, "Use"));
    EXPECT_TRUE(ZoneShown(controls, "RUN"));
    EXPECT_FALSE(ZoneShown(controls, "Left"));
    EXPECT_FALSE(ZoneShown(controls, "Right"));
}

// With no intro to wait for, the briefing is up after the first frame; quest 0 holds it back until
// its shots are over.
TEST_F(MissionScene, OtherQuestsHaveNoIntroAndNoPhotoTrigger) {
    Load(5);
    Frames(1);
    EXPECT_TRUE(Active("PopupCanvas/InfoPopUp"));
    EXPECT_FALSE(Active("PhotoTrigger"));
    EXPECT_FALSE(Active("Intro/CutsceneCamera"));
}

// Photographs: a small scene with a main camera, a character and a controller to report to.
class Photo : public ::testing::Test {
protected:
    // Declared ahead of the Refs, so it is destroyed after them. It also owns the objects, so the
    // plain boss pointer is good only while the engine lives.
    std::unique_ptr<Engine> e;
    Ref<CameraSnap> snap;
    Ref<LevelManager> lm;
    GameObject* boss = nullptr;
    void SetUp() override {
        RegisterEverything();
        e = std::make_unique<Engine>();
        physics::Install(*e);
        audio::Install(*e, true);
        GameObject& gm = e->CreateObject("GameManager");
        lm = gm.AddComponent<LevelManager>();
        lm->enabled = false;  // only its reports are used here
        // The two lists run in parallel: slot 0 wants five reports of "Boss1". The object is named
        // "Boss 1", so a photograph counts only if the space is dropped on the way to the
        // comparison.
        lm->target = SharedList<std::string>({"Boss1"});
        lm->Amount = SharedList<int>({5});
        GameObject& player = e->CreateObject("Player");
        player.AddComponent<audio::AudioSource>();
        snap = player.AddComponent<CameraSnap>();
        GameObject& cam = e->CreateObject("MainCamera");
        cam.tag = "MainCamera";
        cam.AddComponent<render::Camera>();
        GameObject& b = e->CreateObject("Boss 1");
        // The collider and the "Flesh" tag sit on this child while the name sits on its parent, so
        // a hit on the body has to be traced up to "Boss 1".
        GameObject& body = e->CreateObject("Body", &b.transform());
        body.tag = "Flesh";
        body.AddComponent<BoxCollider>()->size = {1, 2, 1};
        boss = &b;
        Place(100);
    }
    // The sync hands the new position to the physics at once; a photograph taken before the next
    // frame could otherwise meet the collider at its old place.
    void Place(float distance) {
        boss->transform().SetPosition({0, 0, distance});
        Physics::SyncTransforms();
    }
    // Adding 0.5 rounds to the nearest whole frame, so a product just under an integer does not
    // lose one: 0.05 s gives 3 frames, 1.1 s gives 66.
    void Run(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5f); ++i) e->Frame(1.0f / 60.0f);
    }
    int Left() const { return lm->Amount[0]; }
};

// The shots fall at about 0.1, 0.6 and 1.2 s. The second is refused, and the third counts because
// it comes 1.1 s after the first. It is only 0.6 s after the refused one, so a refused attempt
// must not restart the wait.
TEST_F(Photo, AtMostOnePhotographPerSecond) {
    GameObject& hud = e->CreateObject("KillLine");
    auto line = hud.AddComponent<ui::Text>();
    hud.AddComponent<kit::KillMessage>();
    Run(0.1f);
    snap->TakeSnap();
    EXPECT_EQ(Left(), 4);
    // A prefix test: rfind from position 0 can match only at the start, so the text after the
    // comma is left open.
    EXPECT_EQ(line->text.rfind("Boss 1 photographed, ", 0), 0u)
        << "the HUD says whom the picture caught: " << line->text;
    Run(0.5f);
    snap->TakeSnap();
    EXPECT_EQ(Left(), 4);
    Run(0.6f);
    snap->TakeSnap();
    EXPECT_EQ(Left(), 3);  // the same character twice counts twice
}

TEST_F(Photo, ReachAndTagDecideWhatCounts) {
    struct Case {
        float distance;
        const char* tag;
        bool counts;
    };
    // The cases share one scene, so the amount goes from 5 to 4 to 3 and then stays. 499 and 600
    // lie on either side of the reach without fixing its exact limit.
    for (Case c : {Case{100, "Flesh", true}, Case{499, "Flesh", true}, Case{600, "Flesh", false},
                   Case{100, "Untagged", false}}) {
        boss->transform().GetChild(0).gameObject().tag = c.tag;
        Place(c.distance);
        // Longer than the one-second gap between photographs, so a refusal here can come only from
        // the distance or the tag.
        Run(1.1f);
        const int before = Left();
        // A fresh capture for each case, so a name logged by an earlier case cannot satisfy this
        // one.
        LogCapture log;
        snap->TakeSnap();
        EXPECT_EQ(Left(), before - (c.counts ? 1 : 0)) << c.distance << " " << c.tag;
        EXPECT_EQ(log.Has(LogLevel::Info, "Boss1"), c.counts);
    }
}

TEST_F(Photo, TheKKeyTakesAPhotograph) {
    Run(0.1f);
    e->input.InjectKey(Key::K, true);
    // Three frames with the key held down, and still just one photograph is counted.
    Run(0.05f);
    EXPECT_EQ(Left(), 4);
}

// Trigger areas answer only the collider tagged "Player".
TEST(LevelTriggers, TrapSwitchesObjectsForThePlayerOnly) {
    // "Both" is in the two lists, which shows their order: the level objects go on at the moment
    // of entry, the trap objects go off later. After 27 frames (0.45 s) the blocker is still on;
    // after 33 (0.55 s) it is off, and "Both" with it.
    RegisterEverything();
    Engine e;
    physics::Install(e);
    GameObject& on = e.CreateObject("Ambush");
    on.SetActive(false);
    GameObject& off = e.CreateObject("Blocker");
    GameObject& both = e.CreateObject("Both");
    both.SetActive(false);
    GameObject& area = e.CreateObject("Trap");
    auto trap = area.AddComponent<TrapToAttack>();
    trap->lvlObjects = {on.ref(), both.ref()};
    trap->TrapObjects = {off.ref(), both.ref()};
    GameObject& enemy = e.CreateObject("Enemy");
    auto enemyCollider = enemy.AddComponent<CapsuleCollider>();
    GameObject& player = e.CreateObject("Player");
    player.tag = "Player";
    auto playerCollider = player.AddComponent<CapsuleCollider>();

    // The handler is called directly, so no physics contact is needed and the collider passed in
    // alone decides the result.
    trap->OnTriggerEnter(*enemyCollider);
    EXPECT_FALSE(on.activeSelf());
    EXPECT_TRUE(off.activeSelf());
    trap->OnTriggerEnter(*playerCollider);
    EXPECT_TRUE(on.activeSelf());
    EXPECT_TRUE(both.activeSelf());
    for (int i = 0; i < 27; ++i) e.Frame(1.0f / 60.0f);
    EXPECT_TRUE(off.activeSelf());
    for (int i = 0; i < 6; ++i) e.Frame(1.0f / 60.0f);
    EXPECT_FALSE(off.activeSelf());
    EXPECT_FALSE(both.activeSelf());
    EXPECT_TRUE(on.activeSelf());
}

TEST_F(MissionScene, PhotoTriggerTogglesTheCameraView) {
    Load(0);
    Frames(1);
    auto trigger = Find("PhotoTrigger")->GetComponent<snapshotColider>();
    auto playerCollider = Find("Player")->GetComponent<CapsuleCollider>();
    auto enemyCollider = e->FindPath("Informant")->GetComponentInChildren<Collider>();
    trigger->OnTriggerEnter(*enemyCollider);
    EXPECT_FALSE(lm().cameraStatus);
    // Each entry by the player flips the view: this one turns it on, and the second call further
    // down turns it off again.
    trigger->OnTriggerEnter(*playerCollider);
    EXPECT_TRUE(Active("HUDCanvas/SnapButton"));
    EXPECT_TRUE(Active("HUDCanvas/CameraScreen"));
    EXPECT_FALSE(Active("HUDCanvas/HudPanel"));
    // The HUD goes, but the view says why and keeps the clock.
    EXPECT_EQ(Find("HUDCanvas/CameraScreen/InPosition")->GetComponent<ui::Text>()->text,
              "In position: take the photographs");
    lm().timeLeft = 125;
    Frames(1);
    EXPECT_EQ(Find("HUDCanvas/CameraScreen/Timer")->GetComponent<ui::Text>()->text,
              Find("HUDCanvas/HudPanel/TimePanel/Timer")->GetComponent<ui::Text>()->text);
    // Two empty texts would also be equal, so this keeps the comparison above from passing on
    // blank clocks.
    EXPECT_NE(Find("HUDCanvas/CameraScreen/Timer")->GetComponent<ui::Text>()->text, "");
    trigger->OnTriggerEnter(*playerCollider);
    EXPECT_TRUE(Active("HUDCanvas/HudPanel"));
    EXPECT_FALSE(lm().cameraStatus);
}

TEST_F(MissionScene, QuestZeroPhotographOfTheCourierAheadCounts) {
    Load(0);
    Run(12.5f);
    StartPlay();
    // The courier stands straight ahead of the start; the photo trigger on the way ignores rays.
    lm().CameraSnapShot();
    // The slots are Informant, then Courier: only the Courier's single photograph is used up, and
    // one report pays 100.
    EXPECT_EQ(lm().Amount.values(), (std::vector<int>{1, 0}));
    EXPECT_EQ(e->prefs.GetInt("TotalScores"), 100);
}

TEST_F(MissionScene, WalkingIntoThePhotoTriggerSwitchesToTheCameraView) {
    Load(0);
    Run(12.5f);
    StartPlay();
    auto in = Find("Player")->GetComponent<kit::PlayerInput>();
    // The loop stops as soon as the view switches, since walking on and entering again would flip
    // it back. The limit of 240 frames turns a trigger that is never reached into a failed check
    // instead of an endless loop.
    for (int i = 0; i < 240 && !lm().cameraStatus; ++i) {
        in->SetScriptedMove(0, 1);
        Frames(1);
    }
    EXPECT_TRUE(lm().cameraStatus);
    EXPECT_TRUE(Active("HUDCanvas/SnapButton"));
    EXPECT_FALSE(Active("HUDCanvas/HudPanel"));
}

}  // namespace
}  // namespace missiontest
