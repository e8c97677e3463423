// Touch zones: fingers to named buttons, sticks and drag areas; the controller's enabled flag and
// per-zone enable/disable and show/hide.
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/touch/TouchControls.h"

using namespace engine;
using touch::TouchControls;
using touch::TouchZone;
using touch::ZoneKind;

namespace {

struct TouchFixture : ::testing::Test {
    Engine engine;
    GameObject* cfpp = nullptr;
    TouchFixture() {
        touch::Register();
        engine.screenWidth = 1000;
        engine.screenHeight = 500;
        cfpp = &engine.CreateObject("CFPP");
        cfpp->AddComponent<TouchControls>();
        // Bottom-left stick, right-half look area, and three buttons down the right edge; "Fire"
        // overlaps the look area and, listed later, is on top of it.
        Add("Move", ZoneKind::Stick, {0, 0}, {0.3f, 0.5f});
        Add("Look", ZoneKind::Area, {0.5f, 0}, {0.5f, 1});
        Add("AIM", ZoneKind::Button, {0.9f, 0.8f}, {0.1f, 0.2f});
        Add("Fire", ZoneKind::Button, {0.9f, 0.4f}, {0.1f, 0.2f});
        Add("RUN", ZoneKind::Button, {0.0f, 0.8f}, {0.1f, 0.2f});
    }
    TouchZone& Add(const char* name, ZoneKind kind, Vec2 min, Vec2 size) {
        GameObject& o = engine.CreateObject(name, &cfpp->transform());
        auto z = o.AddComponent<TouchZone>();
        z->kind = kind;
        z->rectMin = min;
        z->rectSize = size;
        return *z;
    }
    TouchControls& Controls() { return *cfpp->GetComponent<TouchControls>(); }
    void Finger(int id, Vec2 p, TouchPhase ph) { engine.input.InjectTouch(id, p, ph); }
    void Frame() { engine.Frame(1.0f / 60.0f); }
};

TEST_F(TouchFixture, ZonesKeepTheSceneOrderAndTheirNames) {
    std::vector<std::string> names;
    for (auto& z : Controls().zones()) names.push_back(z->name());
    EXPECT_EQ(names, (std::vector<std::string>{"Move", "Look", "AIM", "Fire", "RUN"}));
    // A new zoneName counts from the next lookup, with no frame in between, and the object's name
    // stops finding the zone.
    Controls().Zone("RUN")->zoneName = "Sprint";
    EXPECT_FALSE(Controls().Zone("RUN"));
    EXPECT_TRUE(Controls().Zone("Sprint"));
}

TEST_F(TouchFixture, AButtonIsHeldFromDownToUpAndReportsTheEdges) {
    Finger(1, {950, 450}, TouchPhase::Began);  // AIM
    Frame();
    EXPECT_TRUE(Controls().IsHeld("AIM"));
    EXPECT_TRUE(Controls().WasPressed("AIM"));
    // No new event comes in: the hold carries over, but the press edge lasts a single frame.
    Frame();
    EXPECT_TRUE(Controls().IsHeld("AIM"));
    EXPECT_FALSE(Controls().WasPressed("AIM"));
    Finger(1, {955, 440}, TouchPhase::Moved);  // sliding within the button keeps it
    Frame();
    EXPECT_TRUE(Controls().IsHeld("AIM"));
    Finger(1, {955, 440}, TouchPhase::Ended);
    Frame();
    EXPECT_FALSE(Controls().IsHeld("AIM"));
    EXPECT_TRUE(Controls().Zone("AIM")->released);
}

// A drag area listed after a button and laid over its edge still leaves the button its finger
// (the look area over the corner of the Breath button), and takes the finger next to it.
TEST_F(TouchFixture, AButtonUnderTheEdgeOfALaterAreaKeepsItsFinger) {
    Add("Breath", ZoneKind::Button, {0.45f, 0.1f}, {0.1f, 0.2f});  // its right half lies under "Look"
    Add("Look2", ZoneKind::Area, {0.5f, 0}, {0.5f, 1});            // listed last, so on top
    Finger(1, {530, 100}, TouchPhase::Began);
    Finger(2, {600, 100}, TouchPhase::Began);
    Frame();
    EXPECT_TRUE(Controls().IsHeld("Breath"));
    EXPECT_TRUE(Controls().IsHeld("Look2"));
}

// A tap that lifts before the next frame (a quick thumb, a slow frame in a browser) is still seen
// going down in one frame and up in the next, by the zones as by every other reader of touches.
TEST_F(TouchFixture, ATapShorterThanAFrameStillPressesAndReleases) {
    Finger(1, {950, 450}, TouchPhase::Began);  // AIM
    Finger(1, {952, 450}, TouchPhase::Ended);
    Finger(2, {100, 100}, TouchPhase::Began);  // stick, a tap of its own
    Finger(2, {100, 100}, TouchPhase::Canceled);
    Frame();
    EXPECT_TRUE(Controls().WasPressed("AIM"));
    EXPECT_TRUE(Controls().IsHeld("AIM"));
    EXPECT_TRUE(Controls().WasPressed("Move"));
    ASSERT_EQ(engine.input.touches().size(), 2u);
    EXPECT_EQ(engine.input.touches()[0].phase, TouchPhase::Began);
    Frame();
    EXPECT_FALSE(Controls().IsHeld("AIM"));
    EXPECT_TRUE(Controls().Zone("AIM")->released);
    EXPECT_FALSE(Controls().IsHeld("Move"));
    ASSERT_EQ(engine.input.touches().size(), 2u);
    EXPECT_EQ(engine.input.touches()[0].phase, TouchPhase::Ended);
    EXPECT_EQ(engine.input.touches()[1].phase, TouchPhase::Canceled);
    Frame();
    EXPECT_TRUE(engine.input.touches().empty());
}

TEST_F(TouchFixture, TheTopmostZoneTakesAFingerAndTwoFingersWorkApart) {
    Finger(1, {950, 250}, TouchPhase::Began);  // Fire, over the look area
    Finger(2, {100, 100}, TouchPhase::Began);  // stick
    Frame();
    EXPECT_TRUE(Controls().IsHeld("Fire"));
    EXPECT_FALSE(Controls().IsHeld("Look"));
    EXPECT_TRUE(Controls().IsHeld("Move"));
    // The offset counts from where the finger landed, not from the middle of the zone: (140, 60) -
    // (100, 100) = (40, -40), and 40 / 80 = 0.5.
    Finger(2, {140, 60}, TouchPhase::Moved);  // 40 px right, 40 down of an 80 px stick
    Frame();
    EXPECT_FLOAT_EQ(Controls().Axis("Move").x, 0.5f);
    EXPECT_FLOAT_EQ(Controls().Axis("Move").y, -0.5f);
    // The finger is now outside the zone's 300 pixels. Its x offset of 300 would give 3.75, and x
    // is cut to exactly 1 by itself; shortening the whole vector would leave it just below 1.
    Finger(2, {400, 60}, TouchPhase::Moved);  // far out: clamped, and still the stick's finger
    Frame();
    EXPECT_FLOAT_EQ(Controls().Axis("Move").x, 1.0f);
    Finger(2, {400, 60}, TouchPhase::Ended);
    Frame();
    EXPECT_EQ(Controls().Axis("Move"), Vec2{});
    EXPECT_TRUE(Controls().IsHeld("Fire"));
}

// What a thumb travels is counted in points: on a screen of 2.6 pixels a point the stick needs
// 2.6 times the pixels for the same deflection, and a drag reports the same points.
TEST_F(TouchFixture, SticksAndDragsCountPointsNotPixels) {
    for (float ratio : {1.0f, 2.6f}) {
        engine.input.SetPixelsPerPoint(ratio);
        Finger(2, {100, 100}, TouchPhase::Began);  // stick
        Finger(3, {600, 200}, TouchPhase::Began);  // look area
        Frame();
        Finger(2, {100 + 40 * ratio, 100}, TouchPhase::Moved);  // 40 points of an 80-point stick
        Finger(3, {600 + 30 * ratio, 200 - 10 * ratio}, TouchPhase::Moved);
        Frame();
        EXPECT_NEAR(Controls().Axis("Move").x, 0.5f, 1e-5f) << ratio;
        EXPECT_NEAR(Controls().Drag("Look").x, 30, 1e-4f) << ratio;
        EXPECT_NEAR(Controls().Drag("Look").y, -10, 1e-4f) << ratio;
        Finger(2, {100 + 40 * ratio, 100}, TouchPhase::Ended);
        Finger(3, {600 + 30 * ratio, 200 - 10 * ratio}, TouchPhase::Ended);
        Frame();
    }
}

TEST_F(TouchFixture, ADragAreaReportsTheMovementOfThisFrameOnly) {
    // Left of x 900, so no button lies over the look area here.
    Finger(3, {700, 200}, TouchPhase::Began);
    Frame();
    Finger(3, {730, 190}, TouchPhase::Moved);
    Frame();
    EXPECT_EQ(Controls().Drag("Look"), (Vec2{30, -10}));
    // The finger is still down but did not move, so the last drag must not be reported again.
    Frame();
    EXPECT_EQ(Controls().Drag("Look"), Vec2{});
}

TEST_F(TouchFixture, DisabledZonesAndADisabledControllerTakeNothingAndLetGo) {
    Finger(1, {950, 450}, TouchPhase::Began);
    Frame();
    ASSERT_TRUE(Controls().IsHeld("AIM"));
    // Disabling drops the hold inside the call; the check that follows runs no frame.
    EXPECT_TRUE(Controls().EnableZone("AIM", false));
    EXPECT_FALSE(Controls().IsHeld("AIM"));
    Finger(4, {50, 450}, TouchPhase::Began);  // RUN
    Frame();
    EXPECT_TRUE(Controls().IsHeld("RUN"));
    // A plain field write is enough: both the controller's answer and the zone's own held flag are
    // clear at the next read.
    Controls().enabled = false;
    EXPECT_FALSE(Controls().IsHeld("RUN"));
    EXPECT_FALSE(Controls().Zone("RUN")->held);
    // Lands on Fire while the controller is off, so the press is not taken.
    Finger(5, {950, 250}, TouchPhase::Began);
    Frame();
    EXPECT_FALSE(Controls().IsHeld("Fire"));
    Controls().enabled = true;
    // Finger 5 went down while the controller was off; it is lifted, and a fresh finger makes the
    // press that counts.
    Finger(5, {950, 250}, TouchPhase::Ended);
    Finger(6, {950, 250}, TouchPhase::Began);
    Frame();
    EXPECT_TRUE(Controls().IsHeld("Fire"));
    // An unknown name gives false from both calls.
    EXPECT_FALSE(Controls().EnableZone("Nope", true));
    EXPECT_FALSE(Controls().IsHeld("Nope"));
}

TEST_F(TouchFixture, ShowAndHideWithoutAnimationAreImmediateWithAnimationTheyFade) {
    auto run = Controls().Zone("RUN");
    EXPECT_TRUE(Controls().ShowZone("RUN", false));  // hide, at once
    EXPECT_FALSE(run->visible);
    EXPECT_FLOAT_EQ(run->alpha, 0);
    EXPECT_TRUE(run->zoneEnabled);  // hiding is not disabling
    // The flag here asks for the fade, while ShowZone's flag chooses between show and hide. The
    // fade starts from the present alpha, so it is still 0 until a frame runs.
    run->Show(true);
    EXPECT_FLOAT_EQ(run->alpha, 0);
    // Six frames are 0.1 s, part of the way through the fade; the twenty after them bring it to
    // about 0.43 s, by which time it has ended at exactly 1.
    for (int i = 0; i < 6; ++i) Frame();
    EXPECT_GT(run->alpha, 0.2f);
    EXPECT_LT(run->alpha, 1.0f);
    for (int i = 0; i < 20; ++i) Frame();
    EXPECT_FLOAT_EQ(run->alpha, 1);
    Controls().ShowZone("RUN", false);
    Controls().ShowZone("RUN", true);
    EXPECT_FLOAT_EQ(run->alpha, 1);
}

}  // namespace
