// The player input's request flags, the pause toggle, bullet time and the player's death.
#include "KitTestScene.h"
#include "platform/kit/LookController.h"
#include "platform/kit/PlayerSettings.h"
#include "platform/touch/TouchControls.h"

using namespace kittest;

namespace {

TEST_F(KitFixture, RequestFlagsAreHandledInOrderWithOneToggle) {
    BuildBasics();
    Frames(1);
    auto& in = Input();
    in.paused = in.ChangeSettings = in.infoPause = in.stopped = true;
    in.zoom = true;
    Frames(1);
    EXPECT_EQ(Mission().calls, (std::vector<std::string>{"OnPause", "OnChangeSettings", "OpenInfoPanel"}));
    EXPECT_EQ(Controller().pauseToggles, 1);
    EXPECT_TRUE(engine.time.paused());
    EXPECT_FALSE(in.paused || in.ChangeSettings || in.infoPause || in.stopped);
    EXPECT_TRUE(in.zoom);  // nothing reads it
    Frames(3);
    EXPECT_EQ(Controller().pauseToggles, 1);
}

TEST_F(KitFixture, AFlagRaisedAgainDuringItsCallIsDropped) {
    BuildBasics();
    Mission().raiseOnPause = Input().ref<kit::PlayerInput>();
    Frames(1);
    Input().paused = true;
    Frames(1);
    EXPECT_FALSE(Input().paused);
    Frames(2);
    EXPECT_EQ(Mission().calls, (std::vector<std::string>{"OnPause"}));
    EXPECT_EQ(Controller().pauseToggles, 1);
    // Another caller's OnPause leaves the flag raised: handled once more on the next frame.
    Mission().OnPause();
    Frames(1);
    EXPECT_EQ(Mission().calls.size(), 3u);
    EXPECT_EQ(Controller().pauseToggles, 2);
    EXPECT_FALSE(engine.time.paused());
}

TEST_F(KitFixture, StoppedTogglesWithoutCallingTheMission) {
    BuildBasics();
    Frames(1);
    Input().stopped = true;
    Frames(1);
    EXPECT_TRUE(engine.time.paused());
    EXPECT_TRUE(Mission().calls.empty());
}

TEST_F(KitFixture, MissingGameManagerIsReportedAndThePauseStillToggles) {
    BuildBasics();
    Input().gameManager.reset();
    Frames(1);
    LogCapture log;
    Input().paused = true;
    Frames(1);
    EXPECT_TRUE(log.HasSubstring(LogLevel::Error, "PlayerInput: gameManager is not set"));
    EXPECT_TRUE(engine.time.paused());
}

TEST_F(KitFixture, PauseToggleRestoresTheStoredScaleAndNothingElseUnpauses) {
    BuildBasics();
    Frames(1);
    engine.time.SetTimeScale(0.5f);
    Controller().TogglePause();
    EXPECT_EQ(engine.time.timeScale(), 0.0f);
    engine.time.SetTimeScale(1);  // a kill shot behind the popup
    EXPECT_EQ(engine.time.timeScale(), 0.0f);
    Controller().TogglePause();
    EXPECT_EQ(engine.time.timeScale(), 1.0f);
    engine.time.SetTimeScale(0.5f);
    Controller().TogglePause();
    Controller().TogglePause();
    EXPECT_EQ(engine.time.timeScale(), 0.5f);
}

TEST_F(KitFixture, BulletTimeSlowsForItsDurationThenReturnsToFullSpeed) {
    BuildBasics();
    Frames(1);
    engine.time.SetTimeScale(0.8f);
    Controller().StartBulletTime(1.0f);
    EXPECT_FLOAT_EQ(engine.time.timeScale(), Controller().bulletTimeScale);
    Seconds(0.9f);
    EXPECT_FLOAT_EQ(engine.time.timeScale(), Controller().bulletTimeScale);
    Seconds(0.2f);
    EXPECT_FLOAT_EQ(engine.time.timeScale(), 1.0f);  // no slow-motion request left
    EXPECT_FALSE(Controller().bulletTimeActive);
}

TEST_F(KitFixture, BulletTimeNeverUnpausesAndAStartDuringItExtends) {
    BuildBasics();
    Frames(1);
    Controller().StartBulletTime(1.0f);
    Seconds(0.5f);
    Controller().StartRoutine(Controller().BulletTime(1.0f), "BulletTime");  // as a kill moment starts it
    Input().stopped = true;                                                  // a result popup
    Seconds(5);
    EXPECT_TRUE(engine.time.paused());
    EXPECT_EQ(engine.time.timeScale(), 0.0f);
    Input().stopped = true;
    Frames(1);
    EXPECT_FLOAT_EQ(engine.time.timeScale(), Controller().bulletTimeScale);
    Seconds(0.8f);
    EXPECT_FLOAT_EQ(engine.time.timeScale(), Controller().bulletTimeScale);  // extended past the first second
    Seconds(0.4f);
    EXPECT_FLOAT_EQ(engine.time.timeScale(), 1.0f);
}

TEST_F(KitFixture, DamageFillsTheHealthBarAndDeathEndsTheMissionOnce) {
    BuildBasics();
    Frames(1);
    Controller().TakeDamage(40);
    EXPECT_FLOAT_EQ(Mission().healthFill, 0.6f);
    EXPECT_FALSE(Controller().dead);
    Controller().TakeHit({.amount = 70});  // an NPC's shot
    EXPECT_FLOAT_EQ(Mission().healthFill, 0.0f);
    EXPECT_TRUE(Controller().dead);
    EXPECT_EQ(Mission().timeLeft, 0.0f);
    Controller().TakeDamage(10);
    EXPECT_EQ(Mission().calls, (std::vector<std::string>{"SetTimeLeft"}));
    EXPECT_FALSE(Walker().inputEnabled);
    Seconds(Controller().fadeTime + 0.1f);
    EXPECT_FLOAT_EQ(Controller().fadeAmount, 1.0f);
}

TEST_F(KitFixture, AHitReddensTheViewsEdgeForAboutASecondAndLowHealthKeepsAFaintEdge) {
    BuildBasics();
    Frames(1);
    EXPECT_FLOAT_EQ(Controller().Overlay().hurt, 0.0f);
    Controller().TakeDamage(20);
    const float fresh = Controller().Overlay().hurt;
    EXPECT_GT(fresh, 0.5f);
    Seconds(0.4f);
    EXPECT_LT(Controller().Overlay().hurt, fresh);
    EXPECT_GT(Controller().Overlay().hurt, 0.0f);
    Seconds(1.0f);
    EXPECT_FLOAT_EQ(Controller().Overlay().hurt, 0.0f) << "gone at 80 of 100";
    Controller().TakeDamage(60);
    Seconds(1.5f);
    EXPECT_GT(Controller().Overlay().hurt, 0.1f) << "20 of 100 left: the edge stays faintly red";
    Controller().TakeDamage(30);
    EXPECT_FLOAT_EQ(Controller().Overlay().hurt, 0.0f) << "dead: the fade to black takes over";
}

// A quest turns the player to its start position's heading, before or after the view's Start;
// either way the view faces that heading and look input turns from there.
struct Heading : KitFixture {
    void Check(bool turnFirst) {
        BuildBasics();
        GameObject& rig = engine.CreateObject("CameraRig", &player->transform());
        auto look = rig.AddComponent<kit::LookController>();
        if (turnFirst) player->transform().SetRotation(engine::Quat::Euler(0, 120, 0));
        Frames(2);
        if (!turnFirst) {
            player->transform().SetRotation(engine::Quat::Euler(0, 120, 0));
            Frames(1);
        }
        EXPECT_NEAR(look->rotationX, 120, 0.01f);
        EXPECT_NEAR(rig.transform().eulerAngles().y, 120, 0.01f);
        look->Look(100, 0);  // 15 degrees at the default sensitivity
        Frames(1);
        EXPECT_NEAR(rig.transform().eulerAngles().y, 135, 0.01f);
        // Standing still, the player's own heading does not keep adding to the view.
        Frames(5);
        EXPECT_NEAR(look->rotationX, 135, 0.01f);
        player->transform().SetRotation(engine::Quat::Euler(0, 0, 0));
        Frames(1);
        EXPECT_NEAR(look->rotationX, 15, 0.01f);
    }
};

TEST_F(Heading, ThePlayerTurnedBeforeTheViewStarts) { Check(true); }
TEST_F(Heading, ThePlayerTurnedAfterTheViewStarted) { Check(false); }

// A finger's swipe on the look area turns the view by the points it travelled, not the drawable
// pixels: a phone's page at 2.6 pixels a point turns as a desktop window does, and the player's
// sensitivity setting scales it.
TEST_F(KitFixture, ALookSwipeTurnsByPointsWhateverTheScreensDensity) {
    engine.screenWidth = 2379;
    engine.screenHeight = 1071;
    GameObject& controls = engine.CreateObject("TouchControls");
    controls.AddComponent<touch::TouchControls>();
    auto area = engine.CreateObject("Look", &controls.transform()).AddComponent<touch::TouchZone>();
    area->kind = touch::ZoneKind::Area;
    area->rectMin = {0, 0};
    area->rectSize = {1, 1};
    BuildBasics();
    auto look = engine.CreateObject("CameraRig", &player->transform()).AddComponent<kit::LookController>();
    Frames(1);
    struct Case {
        float pixelsPerPoint, sensitivity, points, degrees;
    } cases[] = {
        {1.0f, 1.5f, 100, 15},       // a desktop window
        {2.6f, 1.5f, 100, 15},       // a phone's page: 260 drawable pixels
        {2.6f, 1.5f, 915, 137.25f},  // the whole width of a phone held sideways
        {2.6f, 3.0f, 100, 30},       // the settings' sensitivity doubled
    };
    int finger = 1;
    for (const Case& c : cases) {
        engine.input.SetPixelsPerPoint(c.pixelsPerPoint);
        look->sensitivity = look->baseSensitivity = c.sensitivity;
        float before = look->rotationX;
        Vec2 from{200, 500};
        engine.input.InjectTouch(finger, from, TouchPhase::Began);
        Frames(1);
        // In three moves over three frames, as a finger goes.
        for (int i = 1; i <= 3; ++i) {
            engine.input.InjectTouch(finger, from + Vec2{c.points * c.pixelsPerPoint * static_cast<float>(i) / 3, 0},
                                     TouchPhase::Moved);
            Frames(1);
        }
        engine.input.InjectTouch(finger++, from + Vec2{c.points * c.pixelsPerPoint, 0}, TouchPhase::Ended);
        Frames(2);
        EXPECT_NEAR(Mathf::DeltaAngle(before, look->rotationX), c.degrees, 0.01f)
            << c.points << " points at " << c.pixelsPerPoint << " pixels a point, sensitivity " << c.sensitivity;
    }
    // A window that reports nonsense sizes counts a pixel a point.
    engine.input.SetPixelsPerPoint(0);
    EXPECT_FLOAT_EQ(engine.input.pixelsPerPoint(), 1);
}

}  // namespace

namespace {

TEST_F(KitFixture, AnUnpluggedPadPausesTheMissionOnce) {
    BuildBasics();
    Frames(1);
    engine.input.InjectPadLost();
    Frames(1);
    EXPECT_EQ(Mission().calls, (std::vector<std::string>{"OnPause"}));
    Frames(2);
    EXPECT_EQ(Mission().calls.size(), 1u);
}

TEST_F(KitFixture, AimAsAToggleLatchesOnEachPress) {
    BuildBasics();
    kit::PlayerSettings s;
    s.aimToggle = true;
    kit::ApplyPlayerSettings(engine, s);
    auto press = [&] {
        engine.input.InjectKey(engine::Key::Mouse1, true);
        Frames(1);
        engine.input.InjectKey(engine::Key::Mouse1, false);
        Frames(1);
    };
    press();
    EXPECT_TRUE(Input().zoomHold);  // stays up after the button is let go
    Frames(3);
    EXPECT_TRUE(Input().zoomHold);
    press();
    EXPECT_FALSE(Input().zoomHold);
    kit::ApplyPlayerSettings(engine, kit::PlayerSettings{});
    engine.input.InjectKey(engine::Key::Mouse1, true);
    Frames(1);
    EXPECT_TRUE(Input().zoomHold);
    engine.input.InjectKey(engine::Key::Mouse1, false);
    Frames(1);
    EXPECT_FALSE(Input().zoomHold);  // holding again
}

}  // namespace
