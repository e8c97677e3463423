// The player camera: follow, gate, roll factors, landing dip, and the third-person orbit.
#include "CombatTestScene.h"
#include "combat/CameraControl.h"
#include "platform/kit/CameraAnimDriver.h"
#include "platform/kit/LookController.h"
#include "platform/kit/PlayerLocator.h"
#include "platform/kit/SightsController.h"
#include "platform/render/Camera.h"

namespace combattest {
namespace {

using combat::CameraControl;

// Drives the player camera frame by frame and checks the values it computes. SetUp builds a player
// and a camera under a rig, with the sights, look and animation components switched off, so that
// the tests can write the inputs themselves. Each test changes the walker, sights, input or clock,
// runs frames, and then reads the camera's public state. The orbit test switches the look
// component back on because it needs real mouse input.
struct CameraTest : CombatFixture {
    CameraControl* cc = nullptr;
    kit::PlayerWalker* walker = nullptr;
    kit::SightsController* sights = nullptr;
    GameObject* camObj = nullptr;
    // The player comes first because the sights and the camera both refer to it, and playerObj is
    // set before the first frame runs the camera.
    void SetUp() override {
        MakePlayer();
        walker = player->GetComponent<kit::PlayerWalker>().get();
        sights = player->AddComponent<kit::SightsController>().get();
        sights->SetEnabled(false);
        GameObject& rig = engine.CreateObject("CameraRig");
        rig.AddComponent<kit::LookController>()->SetEnabled(false);
        rig.AddComponent<kit::CameraAnimDriver>()->SetEnabled(false);
        camObj = &engine.CreateObject("MainCamera", &rig.transform());
        camObj->tag = "MainCamera";
        camObj->AddComponent<render::Camera>();
        auto c = camObj->AddComponent<CameraControl>();
        c->playerObj = player->ref();
        cc = c.get();
        Frames(1);
    }
};

TEST_F(CameraTest, ItLocatesThePlayerForOthers) {
    auto found = kit::PlayerLocator::Find();
    EXPECT_EQ(found.playerObj.get(), player);
    EXPECT_EQ(found.weaponObj.get(), &weapons->gameObject());
}

TEST_F(CameraTest, WhilePausedOnlyTheLandingDipRunsAndNothingMoves) {
    // Long enough for the smoothing to reach its full speed, as the teleport test shows, so the
    // follow has settled before the pause.
    Seconds(2);
    Vec3 before = cc->camPos;
    engine.time.Pause();
    player->transform().SetPosition({5, 0, 5});
    Frames(10);
    EXPECT_EQ(cc->camPos, before);
    engine.time.Resume();
    // The move made during the pause was only held back: one running frame is enough to pick it
    // up.
    Frames(1);
    EXPECT_NE(cc->camPos, before);
}

TEST_F(CameraTest, ATeleportSnapsTheFollowThenSmoothingClimbsBackAtOnePerSecond) {
    Seconds(2);
    EXPECT_FLOAT_EQ(cc->lerpSpeedAmt, cc->camSmoothSpeed);
    walker->Teleport({10, 0, 0});
    Frames(1);
    EXPECT_EQ(cc->lerpSpeedAmt, 0);
    // The follow position equals the destination exactly, with no easing across the ten units.
    EXPECT_EQ(cc->tempLerpPos, (Vec3{10, 0, 0}));
    float teleported = walker->teleportTime;
    Seconds(0.7f);
    EXPECT_EQ(cc->lerpSpeedAmt, 0);
    // Steps to the first frame on which smoothing returns. The cap of ten frames, about 0.17 s,
    // makes a hold that never ends fail below instead of looping forever.
    for (int i = 0; i < 10 && cc->lerpSpeedAmt == 0; ++i) Frames(1);
    // The hold lasts 0.75 s from the teleport, and it can only be seen to end on a frame, hence
    // the tolerance of one frame.
    EXPECT_NEAR(engine.time.time() - teleported, 0.75f, 1.0f / 60 + 1e-4f);
    float v = cc->lerpSpeedAmt;
    Frames(1);  // climbing at the frame time per frame
    EXPECT_NEAR(cc->lerpSpeedAmt - v, 1.0f / 60, 1e-5f);
}

TEST_F(CameraTest, LookRollFactorsFollowSprintWaterAndSlowMotion) {
    // Three different factors, so using the wrong one shows in the result.
    sights->lookRoll = 0.02f;
    sights->bulletTimeRoll = 0.03f;
    sights->swimLookRoll = 0.04f;
    struct Case {
        float scale;
        bool sprint, water;
        float lookRoll;
    };
    // Expected rolls are -2 at normal speed, -7.5 in slow motion, -15 when sprinting in slow
    // motion and -4 under water.
    for (Case c : {Case{1, false, false, 0.02f * -100}, Case{0.5f, false, false, -250 * 0.03f},
                   Case{0.5f, true, false, 0.5f * -1000 * 0.03f}, Case{1, false, true, 0.04f * -100}}) {
        engine.time.SetTimeScale(c.scale);
        walker->sprintActive = c.sprint;
        cc->viewUnderwater = c.water;
        Frames(1);
        EXPECT_FLOAT_EQ(cc->lookRollAmt, c.lookRoll) << c.scale << c.sprint << c.water;
        EXPECT_FLOAT_EQ(cc->rollAmt, c.sprint ? sights->sprintStrafeRoll : sights->walkStrafeRoll);
    }
}

TEST_F(CameraTest, TheLandingDipFallsForHalfItsTimeThenRises) {
    cc->movingTime = -10;
    walker->fallingDistance = 3;  // in the air long enough to release the latch
    Seconds(0.5f);
    walker->fallingDistance = 0;  // lands
    Frames(1);
    float prev = cc->landValue;
    EXPECT_LT(prev, 0);
    // Starts at one because the landing frame above has already taken the value below zero.
    int falling = 1, rising = 0;
    // 0.175 s is 10.5 frames, so each half takes 10 or 11 and the whole dip about 21. Thirty
    // frames leave room for it to return to zero, where the loop stops.
    for (int i = 0; i < 30; ++i) {
        Frames(1);
        if (cc->landValue < prev)
            ++falling;
        else if (cc->landValue > prev)
            ++rising;
        prev = cc->landValue;
        if (cc->landValue == 0) break;
    }
    // 0.175 s each at 60 frames a second.
    EXPECT_NEAR(falling, 11, 1);
    EXPECT_NEAR(rising, 10, 1);
    EXPECT_EQ(cc->landValue, 0);
    EXPECT_FLOAT_EQ(sights->jumpAmt, cc->gunDown);
    // A short fall (under 1.25) does not release the latch: no new dip.
    walker->fallingDistance = 1;
    Frames(20);
    walker->fallingDistance = 0;
    Frames(3);
    EXPECT_EQ(cc->landValue, 0);
}

TEST_F(CameraTest, TheToggleEntersThirdPersonHoldingOrbitsAndScrollZooms) {
    Seconds(1.5f);
    engine.input.InjectKey(Key::V, true);
    Frames(1);
    EXPECT_TRUE(cc->thirdPersonActive);
    EXPECT_FALSE(cc->rotating);
    // One frame of holding is not yet a hold, but 0.3 s is: the same key toggles on a tap and
    // orbits while held.
    Seconds(0.3f);
    EXPECT_TRUE(cc->rotating);
    float zoom = cc->zoomDistance;
    EXPECT_FLOAT_EQ(zoom, cc->maxZoom * 0.65f);
    // Scrolling back by 0.2 adds one unit, so a full unit of scroll is worth five.
    engine.input.InjectScroll(-0.2f);
    Frames(1);
    EXPECT_FLOAT_EQ(cc->zoomDistance, zoom + 1);
    // This would add 50 units and so must stop at the maximum.
    engine.input.InjectScroll(-10);
    Frames(1);
    EXPECT_FLOAT_EQ(cc->zoomDistance, cc->maxZoom);
    engine.input.InjectKey(Key::V, false);
    Frames(1);
    EXPECT_FALSE(cc->rotating);
    EXPECT_TRUE(cc->thirdPersonActive);  // the long hold's release does not leave
    EXPECT_FALSE(cc->tpSwitching);
    // A quick tap starts the return, which completes once the view has come in.
    engine.input.InjectKey(Key::V, true);
    Frames(1);
    engine.input.InjectKey(Key::V, false);
    Frames(1);
    // The tap only begins the switch; the third-person flags are checked after the view has had
    // time to return.
    EXPECT_TRUE(cc->tpSwitching);
    Seconds(2);
    EXPECT_FALSE(cc->thirdPersonActive);
    EXPECT_FALSE(cc->tpState);
}

TEST_F(CameraTest, InThirdPersonTheLookInputOrbitsTheViewWithinThePitchLimits) {
    auto look = engine.FindObjectOfType<kit::LookController>(true);
    // SetUp switched it off; without it the mouse would not change rotationX or rotationY.
    look->SetEnabled(true);
    Seconds(1.5f);
    engine.input.InjectKey(Key::V, true);
    Frames(1);
    engine.input.InjectKey(Key::V, false);
    Seconds(1);  // entered, standing idle: the view orbits
    ASSERT_TRUE(cc->thirdPersonActive);
    Vec3 before = camObj->transform().position();
    float yaw = look->rotationX;
    // Taken from the component's own settings, so retuning the sensitivity does not break the
    // expected angles.
    const float perPixel = look->sensitivity * look->degreesPerPixel;
    engine.input.InjectMouseDelta({200, 0});
    Frames(1);
    // The look angle takes the whole turn in one frame, while the camera needs the following
    // second to catch up. DeltaAngle compares the short way round, so crossing 360 does no harm.
    EXPECT_NEAR(engine::Mathf::DeltaAngle(yaw, look->rotationX), 200 * perPixel, 1e-3f);
    Seconds(1);  // the orbit eases round
    EXPECT_NEAR(engine::Mathf::DeltaAngle(yaw, camObj->transform().eulerAngles().y), 200 * perPixel, 0.5f);
    // A camera turning on the spot would pass the angle check; it must also have moved round the
    // player.
    EXPECT_GT(Vec3::Distance(camObj->transform().position(), before), 0.5f);
    // Pitch stops at the orbit's limits, and turning back answers at once.
    for (float dy : {5000.0f, -5000.0f}) {
        engine.input.InjectMouseDelta({0, dy});
        Frames(1);
        const float atLimit = look->rotationY;
        EXPECT_FLOAT_EQ(atLimit, dy > 0 ? cc->verticalMax : cc->verticalMin);
        EXPECT_GT(std::fabs(atLimit), 20);  // it went a long way first
        // A small turn back must show on the next frame. If the 5000 pixels had piled up beyond
        // the limit, these 20 would be swallowed.
        engine.input.InjectMouseDelta({0, dy > 0 ? -20.0f : 20.0f});
        Frames(1);
        EXPECT_NE(look->rotationY, atLimit);
    }
    // Back to first person: the view looks where the orbit looked.
    engine.input.InjectKey(Key::V, true);
    Frames(1);
    engine.input.InjectKey(Key::V, false);
    Seconds(2);
    EXPECT_FALSE(cc->thirdPersonActive);
    // Leaving the orbit must not swing the view back to where it pointed before.
    EXPECT_NEAR(engine::Mathf::DeltaAngle(look->rotationX, camObj->transform().eulerAngles().y), 0, 0.5f);
}

TEST_F(CameraTest, SceneryInTheWayPullsTheCameraInUnlessItIsUsable) {
    GameObject& wall = engine.CreateObject("Wall");
    // The box is one unit deep, so a centre at -3.8 puts its near face at -3.3.
    wall.transform().SetPosition({0, 0, -3.3f - 0.5f});
    wall.AddComponent<BoxCollider>()->size = {4, 4, 1};
    Frames(1);
    cc->zoomDistance = 6.5f;
    // The expected value is -4: a zoom of 6.5 comes in to 2.5, which is short of the wall's face
    // at 3.3.
    EXPECT_NEAR(cc->AdjustLineOfSight({0, 0, 0}, {0, 0, -1}), 3 - 6.5f - 0.5f, 1e-3f);
    // No frame runs after the change, so the tag is read at the moment of the call.
    wall.tag = "Usable";
    EXPECT_EQ(cc->AdjustLineOfSight({0, 0, 0}, {0, 0, -1}), 0);
    // A full turn is added before clamping: -370 becomes -10, where a plain clamp would give -360.
    EXPECT_EQ(CameraControl::ClampAngle(-370, -360, 360), -10);
    EXPECT_EQ(CameraControl::ClampAngle(100, -25, 85), 85);
}

}  // namespace
}  // namespace combattest
