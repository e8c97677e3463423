// Scope steps, breathing, ballistics, difficulty, bindings and comfort settings.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <variant>

#include "KitTestScene.h"
#include "platform/engine/Engine.h"
#include "platform/kit/Ballistics.h"
#include "platform/kit/Breath.h"
#include "platform/kit/Difficulty.h"
#include "platform/kit/InputBindings.h"
#include "platform/kit/LookController.h"
#include "platform/kit/NpcAttack.h"
#include "platform/kit/PlayerSettings.h"
#include "platform/kit/ScopeZoom.h"
#include "platform/kit/SettingsPanel.h"
#include "platform/kit/SightsController.h"
#include "platform/kit/SniperAim.h"
#include "platform/kit/SniperHud.h"
#include "platform/kit/WeaponBehavior.h"
#include "platform/kit/WeaponInventory.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/PlayerOverlay.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSetup.h"

namespace {

using namespace engine;
using namespace physics;

// ---------------------------------------------------------------- scope zoom

TEST(ScopeZoom, StepsThroughTheRiflesLevelsAndHoldsAtTheEnds) {
    // The scope starts on the first level, so stepping down is refused at once. Step returns
    // whether the level changed, not whether the whole step fitted: from 8x, Step(5) is held at
    // the last level, 12x, and still returns true, while the next Step(1) has nowhere to go and
    // returns false.
    kit::ScopeZoom z({4, 8, 12});
    ASSERT_EQ(z.levels(), (std::vector<float>{4, 8, 12}));
    EXPECT_EQ(z.Label(), "4x");
    EXPECT_FALSE(z.Step(-1));
    EXPECT_TRUE(z.Step(1));
    EXPECT_EQ(z.Label(), "8x");
    EXPECT_TRUE(z.Step(5));
    EXPECT_EQ(z.Label(), "12x");
    EXPECT_FALSE(z.Step(1));
    // Weapons without a stepped scope keep their own zoom.
    kit::ScopeZoom none(std::vector<float>{});
    // With no levels, Fov hands back the field of view it was given. Callers can therefore ask it
    // about any weapon without checking hasSteps first.
    EXPECT_FALSE(none.hasSteps());
    EXPECT_FLOAT_EQ(none.Fov(65), 65);
}

TEST(ScopeZoom, TheWheelShouldersAndAPinchEachStep) {
    kit::ScopeZoom z({4, 8, 12});
    Input in;
    in.InjectScroll(1);
    // Injected events are read only after BeginFrame has taken them into a frame, so every
    // injection in these input tests is followed by one before ReadInput is called.
    in.BeginFrame();
    // ReadInput both applies the steps and returns how many were asked for. The level moves along
    // with the checks: up to 8x here, back to 4x with the shoulder button, then two steps up to
    // 12x with the pinch. The label at the end depends on that whole sequence.
    EXPECT_EQ(z.ReadInput(in), 1);
    in.InjectPadButton(PadButton::LeftShoulder, true);
    in.BeginFrame();
    EXPECT_EQ(z.ReadInput(in), -1);
    in.InjectPadButton(PadButton::LeftShoulder, false);
    in.BeginFrame();
    EXPECT_EQ(z.ReadInput(in), 0);  // held, not pressed again
    // Two fingers spreading 200 pixels apart: two steps in at 90 pixels a step.
    in.InjectTouch(0, {500, 300}, TouchPhase::Began);
    in.InjectTouch(1, {600, 300}, TouchPhase::Began);
    in.BeginFrame();
    // The first frame with both fingers down only records their distance, 100 pixels, as the start
    // of the pinch. Steps come from the change in distance after that, so merely putting two
    // fingers down leaves the zoom alone.
    EXPECT_EQ(z.ReadInput(in), 0);
    in.InjectTouch(0, {400, 300}, TouchPhase::Moved);
    in.InjectTouch(1, {700, 300}, TouchPhase::Moved);
    in.BeginFrame();
    // The distance went from 100 to 300, a change of 200. At 90 a step that makes two whole steps,
    // with 20 carried over.
    EXPECT_EQ(z.ReadInput(in), 2);
    EXPECT_EQ(z.Label(), "12x");
}

// A pinch is measured in points: on a phone's page of 2.6 pixels a point, fingers spreading 200
// points (520 pixels) step twice, as 200 pixels do on a desktop window.
TEST(ScopeZoom, APinchStepsByPointsWhateverTheScreensDensity) {
    for (float ratio : {1.0f, 2.6f}) {
        kit::ScopeZoom z({4, 8, 12});
        Input in;
        // The touches below are scaled by the same ratio, so the fingers move the same number of
        // points in both passes and only the pixel distances differ. The expected steps must then
        // be equal.
        in.SetPixelsPerPoint(ratio);
        in.InjectTouch(0, Vec2{500, 300} * ratio, TouchPhase::Began);
        in.InjectTouch(1, Vec2{600, 300} * ratio, TouchPhase::Began);
        in.BeginFrame();
        EXPECT_EQ(z.ReadInput(in), 0);
        in.InjectTouch(0, Vec2{400, 300} * ratio, TouchPhase::Moved);
        in.InjectTouch(1, Vec2{700, 300} * ratio, TouchPhase::Moved);
        in.BeginFrame();
        EXPECT_EQ(z.ReadInput(in), 2) << ratio;
        // Back together by 120 points: one step out (20 were left over from the way in).
        in.InjectTouch(0, Vec2{460, 300} * ratio, TouchPhase::Moved);
        in.InjectTouch(1, Vec2{640, 300} * ratio, TouchPhase::Moved);
        in.BeginFrame();
        // The distance falls from 300 to 180 points. The carried 20 minus 120 is -100, which is
        // one step of 90 outwards with -10 left. Without the carry the result would still be one
        // step, but the remainder would be -30.
        EXPECT_EQ(z.ReadInput(in), -1) << ratio;
    }
}

TEST(ScopeZoom, MatchTheZoomKeepsTheCrosshairSpeedTheSameShareOfTheView) {
    const float base = 65;
    for (float m : {4.0f, 8.0f, 12.0f}) {
        float fov = kit::FovForMagnification(base, m);
        // Magnification is the ratio of the half-angle tangents.
        EXPECT_NEAR(std::tan(base * 0.5f * Mathf::Deg2Rad) / std::tan(fov * 0.5f * Mathf::Deg2Rad), m, 1e-3f);
        // With matching on, the scale is the ratio of the half-angle tangents, so it comes to 1/m
        // and the 0.5 passed in is ignored. With matching off, the 0.5 is returned as it is,
        // whatever the field of view.
        float scale = kit::ScopedSensitivityScale(base, fov, true, 0.5f);
        EXPECT_NEAR(scale, 1.0f / m, 1e-4f) << m;
        EXPECT_FLOAT_EQ(kit::ScopedSensitivityScale(base, fov, false, 0.5f), 0.5f);
    }
}

// A player holding the rifle up to the scope, with the sniper's aim on the player.
struct Scoped : kittest::KitFixture {
    kit::WeaponBehavior* rifle = nullptr;
    kit::LookController* look = nullptr;
    kit::SniperAim* aim = nullptr;
    void SetUp() override {
        physics::Install(engine);
        BuildBasics();
        player->AddComponent<kit::SightsController>();
        GameObject& rig = engine.CreateObject("CameraRig", &player->transform());
        look = rig.AddComponent<kit::LookController>().get();
        GameObject& camera = engine.CreateObject("MainCamera", &rig.transform());
        GameObject& weapons = engine.CreateObject("Weapons", &camera.transform());
        auto inv = weapons.AddComponent<kit::WeaponInventory>();
        // The rifle goes in slot 4, so the order needs five entries before that slot can be
        // assigned below. The slots before it stay empty.
        inv->firstWeapon = 4;
        inv->weaponOrder.resize(5);
        GameObject& w = engine.CreateObject("Dragunov", &weapons.transform());
        rifle = w.AddComponent<kit::WeaponBehavior>().get();
        rifle->weaponName = "Dragunov";
        rifle->zoomSteps = {4, 8, 12};
        rifle->muzzleSpeed = 1500;
        rifle->readyTime = 0;
        // A half angle of 4.5 degrees against 32.5 gives tan 32.5 / tan 4.5 = 0.637 / 0.0787,
        // about 8.1 times. That is why the tests find the scope on the 8x step when it first comes
        // up, not on the first step as a bare ScopeZoom would be.
        rifle->zoomFov = 9;
        // The sight's name decides what aiming shows: "scope" gives the mask, the steps and the
        // sway, while the other names used in these tests give open sights.
        rifle->sight = "scope";
        inv->weaponOrder[4] = w.ref();
        Controller().weaponObj = weapons.ref();
        Controller().mainCamera = camera.transform().ref();
        aim = player->AddComponent<kit::SniperAim>().get();
        // The frames run only after the slot, the weapons object and the camera have been linked,
        // so the components do their first updates with everything they refer to in place.
        Frames(2);
    }
};

TEST_F(Scoped, TheWheelStepsTheRifleAndLookSpeedFollowsEachStep) {
    EXPECT_FALSE(aim->scoped);
    engine.input.InjectKey(Key::Mouse1, true);
    Frames(60);
    // zoomed says the player is aiming, with whatever sight the gun has. scoped is narrower and
    // says the aim is through a scope, so both are checked here.
    ASSERT_TRUE(Controller().zoomed);
    EXPECT_TRUE(aim->scoped);
    EXPECT_EQ(aim->zoomLabel, "8x");  // nearest the scope the rifle was set up with
    // Each row starts from the level the one before left: 8x up to 12x, then down to 8x and 4x.
    // Reordering the rows would change the expected labels.
    for (auto [wheel, label, m] : {std::tuple{1.0f, "12x", 12.0f}, {-1.0f, "8x", 8.0f}, {-1.0f, "4x", 4.0f}}) {
        engine.input.InjectScroll(wheel);
        Frames(90);  // the view eases to the new field of view
        EXPECT_EQ(aim->zoomLabel, label);
        // The step writes the new field of view into the rifle itself. For 4x that is 2 *
        // atan(0.637 / 4), about 18.1 degrees, and for 12x about 6.1.
        EXPECT_NEAR(rifle->zoomFov, kit::FovForMagnification(65, m), 1e-3f);
        EXPECT_NEAR(look->sensitivity, look->baseSensitivity / m, 0.01f) << label;
    }
    engine.input.InjectKey(Key::Mouse1, false);
    Frames(2);
    EXPECT_FALSE(aim->scoped);
    EXPECT_EQ(aim->zoomLabel, "");
    // Two frames are enough here, and the match is exact: the look speed goes straight back to its
    // base when the aim is let go.
    EXPECT_FLOAT_EQ(look->sensitivity, look->baseSensitivity);
}

// The last kill's slow motion and bullet camera end in a paused result popup: an aim let go by
// then closes the scope (its mask is not left drawn under the popup); held, it stays up.
TEST_F(Scoped, AnAimLetGoWhileThePauseHoldsClosesTheScope) {
    for (bool release : {false, true}) {
        SCOPED_TRACE(release ? "let go" : "held");
        engine.input.InjectKey(Key::Mouse1, true);
        Frames(60);
        ASSERT_TRUE(Controller().Overlay().scopeMask);
        // The pause starts with the scope already up, so what the next frames show is how a
        // released aim is handled while game time stands still.
        engine.time.Pause();
        if (release) engine.input.InjectKey(Key::Mouse1, false);
        Frames(3);
        EXPECT_EQ(Controller().Overlay().scopeMask, !release);
        EXPECT_EQ(Controller().zoomed, !release);
        // The comparison gives a bool that must equal release: the look speed is back at its base
        // if the aim was let go, and still scaled down if it was held.
        EXPECT_EQ(look->sensitivity == look->baseSensitivity, release);
        if (release) {
            // The view must already be at 65 after three paused frames. Easing back over game time
            // would not get there, because that time is stopped.
            EXPECT_FLOAT_EQ(player->GetComponent<kit::SightsController>()->currentFov, 65);
        }
        // Clears up for the next pass. The button is released in both cases, and a second of
        // running frames lets the aim close before the loop raises it again.
        engine.time.Resume();
        engine.input.InjectKey(Key::Mouse1, false);
        Frames(60);
        EXPECT_FALSE(Controller().zoomed);
    }
}

TEST_F(Scoped, EachGunShowsItsOwnSightAndTheScopesKeysOnlyWhereTheyAct) {
    GameObject& hintObject = engine.CreateObject("Hint");
    auto hint = hintObject.AddComponent<ui::Text>();
    // ScopeHint writes its line into the Text on the same object, so reading hint->text shows what
    // the player would be told.
    hintObject.AddComponent<kit::ScopeHint>();
    struct Case {
        const char* name;
        const char* sight;
        bool mask;
        render::OpenSight open;
    };
    // One weapon object plays all four guns by changing its name and sight. Since the sight is
    // changed between aims, each case must end with the aim let go. "rear-aperture" has no overlay
    // of its own and is drawn as iron sights.
    for (Case c :
         {Case{"Dragunov", "scope", true, render::OpenSight::None},
          Case{"M1911", "iron", false, render::OpenSight::Iron}, Case{"M4", "reddot", false, render::OpenSight::RedDot},
          Case{"AK47", "rear-aperture", false, render::OpenSight::Iron}}) {
        SCOPED_TRACE(c.name);
        rifle->weaponName = c.name;
        rifle->sight = c.sight;
        engine.input.InjectKey(Key::Mouse1, true);
        Frames(60);
        ASSERT_TRUE(Controller().zoomed);
        render::PlayerOverlay o = Controller().Overlay();
        EXPECT_EQ(o.scopeMask, c.mask);
        EXPECT_EQ(o.openSight, c.open);
        if (c.mask) {
            EXPECT_EQ(hint->text, "Wheel, Y / H: zoom   Left Control: hold breath");
            // The zoom keys step the scope by default.
            EXPECT_EQ(aim->zoomLabel, "8x");
            // The key is held for one frame and released for another, so that each press counts as
            // a new one. Y steps in and H steps out, which takes the scope to 12x and back to 8x.
            engine.input.InjectKey(Key::Y, true);
            Frames(1);
            engine.input.InjectKey(Key::Y, false);
            Frames(1);
            EXPECT_EQ(aim->zoomLabel, "12x");
            engine.input.InjectKey(Key::H, true);
            Frames(1);
            engine.input.InjectKey(Key::H, false);
            Frames(1);
            EXPECT_EQ(aim->zoomLabel, "8x");
        } else {
            EXPECT_EQ(hint->text, "");  // no steps and no breathing sway on open sights
            EXPECT_FALSE(aim->scoped);
        }
        engine.input.InjectKey(Key::Mouse1, false);
        // Letting go must remove everything the aim put up, whichever sight it was: the hint, the
        // mask and the open sight. It also leaves the next case a clean start.
        Frames(2);
        EXPECT_EQ(hint->text, "");
        EXPECT_FALSE(Controller().Overlay().scopeMask);
        EXPECT_EQ(Controller().Overlay().openSight, render::OpenSight::None);
    }
}

TEST_F(Scoped, TheRiflesShotFliesTheArcWhileOtherWeaponsStayInstant) {
    engine::Transform& cam = *Controller().mainCamera;
    // ShotFor builds the same shot the rifle will fire, from its own speed and the current wind.
    // The test can then place a target on the curve without repeating the formula.
    kit::BallisticShot shot = aim->ShotFor(*rifle, cam.position(), cam.forward());
    // The range is raised on both the rifle and the copied shot, so that a target 600 m away is
    // within reach and the two still describe the same flight.
    rifle->range = 1000;
    shot.range = 1000;
    // At 1500 m/s the bullet takes 0.4 s to cover 600 m and falls 0.5 * 9.81 * 0.16, about 0.78 m.
    // The boxes are 0.4 m high, so the one on the arc and the one on the sight line do not overlap
    // and one bullet cannot strike both.
    Vec3 onArc = kit::BallisticPosition(shot, 600 / shot.muzzleSpeed);
    auto box = [&](const char* name, Vec3 at) {
        GameObject& o = engine.CreateObject(name);
        o.transform().SetPosition(at);
        o.AddComponent<BoxCollider>()->size = {0.4f, 0.4f, 0.4f};
        return &o;
    };
    GameObject* sight = box("Sight", cam.position() + Vec3{0, 0, 600});
    GameObject* arc = box("OnArc", onArc);
    Frames(1);
    ASSERT_TRUE(rifle->Fire());
    ASSERT_EQ(rifle->lastHits.size(), 1u);
    EXPECT_EQ(rifle->lastHits[0].transform.get(), &arc->transform());
    // The path holds the points of the traced segments. Ten or more show that the flight was
    // followed as a curve instead of being cast as a single ray.
    EXPECT_GE(aim->lastShotPath.size(), 10u);
    // The same gun with a straight-flying bullet hits what is on the line.
    rifle->muzzleSpeed = 0;
    // Moving the last shot's time into the past lets the interval between shots count as over, so
    // this second Fire is accepted without running frames in between. The hits are cleared so that
    // the count below is about this shot alone.
    rifle->lastShotTime = -16;
    rifle->lastHits.clear();
    ASSERT_TRUE(rifle->Fire());
    ASSERT_EQ(rifle->lastHits.size(), 1u);
    EXPECT_EQ(rifle->lastHits[0].transform.get(), &sight->transform());
}

TEST_F(Scoped, TheSavedSettingsReachTheKit) {
    kit::PlayerSettings s;
    s.invertLook = true;
    s.fieldOfView = 80;
    s.scopedMatchZoom = false;
    s.scopedSensitivity = 0.3f;
    // Saving only writes to the store. ApplySettings is what reads it again and passes the values
    // on to the look and sight controllers, so the order of these two calls matters.
    s.Save(engine.prefs);
    aim->ApplySettings();
    EXPECT_TRUE(look->invertY);
    EXPECT_EQ(player->GetComponent<kit::SightsController>()->defaultFov, 80);
    float before = look->rotationY;
    look->Look(0, 10);
    EXPECT_LT(look->rotationY, before);
    engine.input.InjectKey(Key::Mouse1, true);
    Frames(10);
    // With matching off, the factor is the flat 0.3 from the settings and does not depend on how
    // far the view has eased in, so ten frames are enough.
    EXPECT_NEAR(look->sensitivity, look->baseSensitivity * 0.3f, 1e-4f);
}

TEST(SniperHud, WindAndScopeLinesReadAsThePlayerSeesThem) {
    Vec3 right{1, 0, 0}, fwd{0, 0, 1};
    // The speed here is about 0.14 m/s, which counts as calm, so no direction is given.
    EXPECT_EQ(kit::WindReadout::Line({0.1f, 0, 0.1f}, right, fwd), "WIND CALM");
    EXPECT_EQ(kit::WindReadout::Line({3.24f, 0, 0}, right, fwd), "WIND 3.2 m/s FROM LEFT");  // blowing to the right
    // The speed shown is the length of the whole wind, sqrt(4 + 0.25) = 2.06, rounded to 2.1. The
    // direction is that of the larger component: 2 across outweighs 0.5 along. A wind blowing to
    // the left is named by where it comes from, the right.
    EXPECT_EQ(kit::WindReadout::Line({-2, 0, 0.5f}, right, fwd), "WIND 2.1 m/s FROM RIGHT");
    EXPECT_EQ(kit::WindReadout::Line({0, 0, -4}, right, fwd), "WIND 4.0 m/s HEADWIND");
    EXPECT_EQ(kit::WindReadout::Line({0, 0, 4}, right, fwd), "WIND 4.0 m/s TAILWIND");
    EXPECT_EQ(kit::WindReadout::Line({0, 0, 4}, {-1, 0, 0}, {0, 0, -1}), "WIND 4.0 m/s HEADWIND");  // turned round
    // Without an aim component there is nothing to read, and the line is empty instead of the call
    // failing.
    EXPECT_EQ(kit::ScopeReadout::Line(nullptr), "");
}

TEST_F(Scoped, TheScopeReadsTheRangeAndTheHoldOverAtIt) {
    GameObject& target = engine.CreateObject("Target");
    target.transform().SetPosition({0, 0.9f, 200});
    // The box is 1 m deep and centred at 200, so its near face is at 199.5. That is the distance
    // measured, and the label shows it in whole metres as 200. Its 4 m sides keep it under the
    // crosshair without careful aiming.
    target.AddComponent<BoxCollider>()->size = {4, 4, 1};
    engine.input.InjectKey(Key::Mouse1, true);
    Frames(30);
    ASSERT_TRUE(aim->scoped);
    ASSERT_GT(aim->rangeMeters, 0);
    EXPECT_NEAR(aim->rangeMeters, 199.5f, 0.5f);
    EXPECT_EQ(kit::ScopeReadout::Line(aim), "8x  200 m");
    // The hold-over is an angle in thousandths: metres of drop divided by metres of range, times
    // 1000. It is taken at the measured range, so it changes with whatever is under the crosshair.
    EXPECT_NEAR(aim->holdOverMils.y,
                kit::BallisticDrop(aim->muzzleSpeed, 9.81f, aim->rangeMeters) / aim->rangeMeters * 1000, 0.01f);
    EXPECT_TRUE(aim->holdOverMark);  // Normal shows the mark
    // A saved difficulty takes effect only once ApplySettings has read it, and the frame after
    // that updates the values the readout uses.
    kit::SaveDifficulty(engine.prefs, kit::DifficultyLevel::Hard);
    aim->ApplySettings();
    Frames(1);
    EXPECT_FALSE(aim->holdOverMark);
    kit::SaveDifficulty(engine.prefs, kit::DifficultyLevel::Easy);
    aim->ApplySettings();
    Frames(1);
    // Easy switches off both wind and drop. The wind reads as zero and the rifle is no longer
    // treated as ballistic, although its own muzzle speed has not changed.
    EXPECT_EQ(aim->wind, Vec3{});
    EXPECT_FALSE(aim->Ballistic(*rifle));
}

// ---------------------------------------------------------------- breath

struct Breathing : ::testing::Test {
    kit::Breath b;
    kit::BreathInput in{.scoped = true};
    // Advances the breath in steps of 0.05 s. The small margin in the loop condition stops
    // rounding in the running sum from adding a step: 2 s is 40 updates, not 41. The gauge checks
    // below rely on that.
    void Run(float seconds, bool hold) {
        in.holdPressed = hold;
        for (float t = 0; t < seconds - 1e-4f; t += 0.05f) b.Update(0.05f, in);
    }
    // Returns the largest vertical sway seen over the period. It leaves holdPressed as the last
    // Run set it, so the callers run with hold off first. Sway swings both ways, hence the
    // absolute value.
    float PeakSway(float seconds) {
        float peak = 0;
        for (float t = 0; t < seconds; t += 0.05f) {
            b.Update(0.05f, in);
            peak = std::max(peak, std::fabs(b.sway.y));
        }
        return peak;
    }
};

TEST_F(Breathing, TheSwayShowsInAfterTheScopeComesUp) {
    EXPECT_EQ(b.Amplitude(in), 0);
    Run(3, false);
    float half = b.Amplitude(in);
    Run(3, false);
    // The sway grows in a straight line over these six seconds, so after 3 s it is half of what it
    // is after 6 s. Other tests run 6 s first so that this growth does not mix with what they
    // measure.
    EXPECT_NEAR(half, b.Amplitude(in) * 0.5f, 1e-3f);
    in.scoped = false;
    // Two updates with the scope down are enough to restart the growth. No update follows when it
    // is raised again, so the zero below comes from the reset and not from a short new ramp.
    Run(0.1f, false);
    in.scoped = true;
    EXPECT_EQ(b.Amplitude(in), 0);  // lowered and raised again: it settles again
}

TEST_F(Breathing, HoldingSteadiesThenRunsOutAndTheSwayComesBackStrongerUntilRecovered) {
    Run(6, false);  // settled
    float rest = b.Amplitude(in);
    Run(2, true);
    EXPECT_TRUE(b.holding);
    // A full gauge of 1 lasts 4 s of holding, so 2 s use half of it.
    EXPECT_NEAR(b.gauge, 0.5f, 0.02f);
    EXPECT_LT(b.Amplitude(in), rest * 0.1f);
    Run(2.1f, true);  // 4 s of hold in all: out of breath
    EXPECT_FALSE(b.holding);
    EXPECT_TRUE(b.exhausted);
    // The breath runs out at 4.0 s and the run goes on to 4.1 s. A refill from empty takes 5 s, or
    // 0.2 a second, so the last 0.1 s gives back about 0.02.
    EXPECT_LT(b.gauge, 0.05f);  // empty, and already recovering
    EXPECT_GT(b.Amplitude(in), rest * 2);
    // Still holding the key, or pressing it again, gives no hold until the breath is back.
    Run(1, true);
    Run(0.1f, false);
    Run(1, true);
    EXPECT_FALSE(b.holding);
    EXPECT_TRUE(b.exhausted);
    Run(5, false);  // 5 s from empty to full
    EXPECT_FALSE(b.exhausted);
    EXPECT_FLOAT_EQ(b.gauge, 1);
    // Once recovered, the sway is exactly what it was at rest. The stronger sway of exhaustion
    // leaves nothing behind.
    EXPECT_FLOAT_EQ(b.Amplitude(in), rest);
    Run(0.5f, true);
    EXPECT_TRUE(b.holding);
}

TEST_F(Breathing, ReleasingEarlyCostsOnlyWhatWasSpent) {
    Run(1, true);
    Run(0.05f, false);
    EXPECT_FALSE(b.exhausted);
    // One second of holding costs 0.25, leaving 0.75, and the 0.05 s after release gives back
    // 0.01. Letting go before the end does not cause exhaustion, so the next hold works at once.
    EXPECT_NEAR(b.gauge, 0.76f, 0.02f);
    Run(0.5f, true);
    EXPECT_TRUE(b.holding);
}

TEST_F(Breathing, SprintingWidensTheSwayCrouchAndProneNarrowItReduceMotionStopsIt) {
    Run(6, false);  // settled
    float standing = PeakSway(8);
    in.sprinting = true;
    // Sprinting builds up exertion that outlasts it. The flag is cleared before measuring, so the
    // wider sway below comes from what has built up, not from the sprint itself.
    Run(2, false);
    in.sprinting = false;
    // Measured over a shorter period than the others because the exertion is already wearing off
    // while it is measured.
    float winded = PeakSway(4);
    EXPECT_GT(winded, standing * 1.5f);
    Run(10, false);  // the exertion wears off
    EXPECT_FLOAT_EQ(b.exertion, 0);
    in.crouched = true;
    EXPECT_LT(PeakSway(8), standing * 0.7f);
    // crouched is still set here, so prone must give the narrower sway even when both are on.
    in.prone = true;
    EXPECT_LT(PeakSway(8), standing * 0.35f);
    in.reduceMotion = true;
    EXPECT_EQ(PeakSway(8), 0);
    // Reduced motion is switched off again so that the zero in the last check can only come from
    // the scope being down.
    in.reduceMotion = false;
    in.scoped = false;  // only a scoped rifle sways
    EXPECT_EQ(PeakSway(8), 0);
}

// ---------------------------------------------------------------- ballistics

TEST(Ballistics, DropAndDriftFollowTheFormulaAt100300And600Metres) {
    kit::BallisticShot shot;
    shot.origin = {0, 10, 0};
    shot.direction = {0, 0, 1};
    shot.muzzleSpeed = 320;
    shot.wind = {4, 0, 0};
    shot.windCoupling = 0.6f;
    for (float d : {100.0f, 300.0f, 600.0f}) {
        // There is no drag in this model: the forward speed stays constant and the flight time is
        // distance over muzzle speed. At 300 m that is 0.9375 s, which gives a drop of 4.311 m and
        // a drift of 0.5 * 0.6 * 4 * 0.879 = 1.05 m.
        float t = d / shot.muzzleSpeed;
        Vec3 p = kit::BallisticPosition(shot, t);
        float drop = 0.5f * 9.81f * t * t, drift = 0.5f * 0.6f * 4 * t * t;
        EXPECT_NEAR(p.z, d, 1e-3f);
        EXPECT_NEAR(10 - p.y, drop, 1e-3f) << d;
        EXPECT_NEAR(p.x, drift, 1e-3f) << d;
        EXPECT_NEAR(kit::BallisticDrop(320, 9.81f, d), drop, 1e-4f);
        EXPECT_NEAR(kit::BallisticDrift(320, 4, 0.6f, d), drift, 1e-4f);
        // The vector {1, 0, 0} is the shooter's right, along which the drift is measured. At 300 m
        // the hold is 4.311 / 300 * 1000 = 14.4 mils for the drop and about 3.5 for the wind.
        Vec2 hold = kit::HoldOverMils(shot, {1, 0, 0}, d);
        EXPECT_NEAR(hold.y, drop / d * 1000, 1e-2f);
        EXPECT_NEAR(hold.x, drift / d * 1000, 1e-2f);
    }
    // A fixed number beside the formula, so that a mistake made in both the code and the expected
    // values above would still show.
    EXPECT_NEAR(kit::BallisticDrop(320, 9.81f, 300), 4.311f, 1e-3f);
}

struct Arc : ::testing::Test {
    Engine engine;
    GameObject* shooter = nullptr;
    // Makes a named object with a box collider. The engine owns it, and the pointer is only for
    // comparing with what a shot hit.
    GameObject* Box(const char* name, Vec3 at, Vec3 size) {
        GameObject& o = engine.CreateObject(name);
        o.transform().SetPosition(at);
        o.AddComponent<BoxCollider>()->size = size;
        return &o;
    }
    void SetUp() override {
        physics::Install(engine);
        // The shots start from the centre of this box, so a trace must leave out the shooter it is
        // given or it would end at the muzzle.
        shooter = Box("Shooter", {0, 10, 0}, {1, 1, 1});  // the muzzle sits inside it
    }
};

TEST_F(Arc, TheBulletHitsTheTargetOnTheArcNotTheOneOnTheLineOfSight) {
    kit::BallisticShot shot;
    shot.origin = {0, 10, 0};
    shot.direction = {0, 0, 1};
    shot.wind = {3, 0, 0};
    Vec3 onArc = kit::BallisticPosition(shot, 300 / shot.muzzleSpeed);
    GameObject* sight = Box("Sight", {0, 10, 300}, {0.5f, 0.5f, 0.5f});
    GameObject* arc = Box("OnArc", onArc, {0.5f, 0.5f, 0.5f});
    engine.Frame(1 / 60.0f);

    kit::BallisticResult r = kit::TraceBallistic(shot, *shooter);
    ASSERT_TRUE(r.hit);
    EXPECT_EQ(r.hit->transform.get(), &arc->transform());
    // The bullet meets the near face of the box, which is half its 0.5 m depth in front of 300.
    EXPECT_NEAR(r.hit->point.z, 300 - 0.25f, 0.3f);
    EXPECT_GT(10 - r.hit->point.y, 0.4f);  // well below the line of sight
    EXPECT_NEAR(r.flightTime, 300 / shot.muzzleSpeed, 0.01f);
    EXPECT_GE(r.path.size(), 15u);  // in segments, not one ray
    // Aiming through the arc at the one on the line of sight hits it after all.
    kit::BallisticShot held = shot;
    // AimThroughArc turns the direction so that the curved path passes through the given point. It
    // is given the middle of the near face, since that is the surface the bullet has to reach.
    held.direction = kit::AimThroughArc(shot, {0, 10, 300 - 0.25f});
    EXPECT_GT(held.direction.y, 0);  // held over for the drop
    EXPECT_LT(held.direction.x, 0);  // and into the wind
    auto heldHit = kit::TraceBallistic(held, *shooter);
    ASSERT_TRUE(heldHit.hit);
    EXPECT_EQ(heldHit.hit->transform.get(), &sight->transform());
    // A straight shot (other weapons) stops at the one on the line of sight.
    auto straight = kit::CastShot(shot.origin, shot.direction, 1000, *shooter);
    ASSERT_TRUE(straight);
    EXPECT_EQ(straight->transform.get(), &sight->transform());
    // The range comes back as an optional and is empty when nothing is hit, so it is checked
    // before the next line reads its value.
    ASSERT_TRUE(kit::RangeUnderCrosshair(shot.origin, shot.direction, 1000, *shooter));
    EXPECT_NEAR(*kit::RangeUnderCrosshair(shot.origin, shot.direction, 1000, *shooter), 299.75f, 0.05f);
}

TEST(Ballistics, TheBulletCameraPathIsTheArcThroughBothEnds) {
    kit::BallisticShot shot;
    shot.origin = {0, 10, 0};
    shot.wind = {2, 0, 0};
    Vec3 to{0, 10, 300};
    // ArcOffset gives the distance of the flight from the straight line between its two ends, for
    // a fraction from 0 to 1. It must be zero at both, or a camera following it would miss the
    // muzzle or the target.
    EXPECT_EQ(kit::ArcOffset(shot, to, 0), Vec3{});
    EXPECT_EQ(kit::ArcOffset(shot, to, 1), Vec3{});
    float T = 300 / shot.muzzleSpeed;
    Vec3 mid = kit::ArcOffset(shot, to, 0.5f);
    // For a constant acceleration a over a flight of T seconds, the offset at fraction s is a * T
    // * T * s * (1 - s) / 2. At the middle s * (1 - s) is a quarter, which gives the division by
    // 8.
    EXPECT_NEAR(mid.y, 9.81f * T * T / 8, 1e-4f);                   // above the line: it was held over
    EXPECT_NEAR(mid.x, -shot.windCoupling * 2 * T * T / 8, 1e-4f);  // upwind of it
    // It is the same parabola the bullet flies when aimed through the arc at `to`.
    kit::BallisticShot held = shot;
    held.direction = kit::AimThroughArc(shot, to);
    float tMid = 0;
    // Finds the time at which the held shot passes z = 150. Each round adds the distance still
    // missing divided by the muzzle speed. The held direction points almost straight ahead, so the
    // error shrinks quickly and 40 rounds are more than enough.
    for (int i = 0; i < 40; ++i) tMid += (150 - kit::BallisticPosition(held, tMid).z) / shot.muzzleSpeed;
    Vec3 flown = kit::BallisticPosition(held, tMid);
    EXPECT_NEAR(flown.y, 10 + mid.y, 0.02f);
    EXPECT_NEAR(flown.x, mid.x, 0.02f);
}

TEST_F(Arc, ASpentBulletEndsAtItsRangeAndBadShotsGoNowhere) {
    kit::BallisticShot shot;
    shot.origin = {0, 10, 0};
    // The wall's near face is at 99.5 m, beyond the range of 90, so the bullet must stop in the
    // air. Its path then ends about 90 m from the origin.
    shot.range = 90;
    Box("Far", {0, 10, 100}, {50, 50, 1});
    engine.Frame(1 / 60.0f);
    auto r = kit::TraceBallistic(shot, *shooter);
    EXPECT_FALSE(r.hit);
    EXPECT_NEAR((r.path.back() - shot.origin).magnitude(), 90, 0.5f);
    // NaN is tried as well as zero and a negative speed because every ordered comparison with NaN
    // is false, so a plain test for "not above zero" would have to be written with it in mind.
    for (auto bad : {0.0f, -5.0f, std::nanf("")}) {
        kit::BallisticShot b = shot;
        b.muzzleSpeed = bad;
        EXPECT_FALSE(kit::TraceBallistic(b, *shooter).hit);
    }
    // Nothing stands above the shooter, so the range is empty, not zero or the maximum distance.
    EXPECT_FALSE(kit::RangeUnderCrosshair(shot.origin, {0, 1, 0}, 1000, *shooter));
}

// ---------------------------------------------------------------- difficulty

TEST(Difficulty, NormalChangesNothingAndTheAidsFollowTheLevel) {
    SavedState prefs;
    EXPECT_EQ(kit::LoadDifficulty(prefs), kit::DifficultyLevel::Normal);
    auto n = kit::CurrentDifficulty(prefs);
    EXPECT_EQ(n.inaccuracyScale, 1);
    EXPECT_EQ(n.reactionScale, 1);
    EXPECT_EQ(n.damageTakenScale, 1);
    EXPECT_TRUE(n.bulletDrop && n.wind && n.holdOverMark);
    auto e = kit::RulesFor(kit::DifficultyLevel::Easy);
    EXPECT_TRUE(!e.bulletDrop && !e.wind);
    // inaccuracyScale and reactionScale act on the enemies, so the harder level has the smaller
    // numbers. damageTakenScale acts on the player and goes the other way.
    EXPECT_GT(e.inaccuracyScale, 1);
    EXPECT_LT(e.damageTakenScale, 1);
    auto h = kit::RulesFor(kit::DifficultyLevel::Hard);
    EXPECT_TRUE(h.bulletDrop && h.wind && !h.holdOverMark);
    EXPECT_LT(h.inaccuracyScale, 1);
    EXPECT_LT(h.reactionScale, 1);
    EXPECT_GT(h.damageTakenScale, 1);

    kit::SaveDifficulty(prefs, kit::DifficultyLevel::Hard);
    EXPECT_EQ(prefs.GetInt("Difficulty"), 2);
    EXPECT_STREQ(kit::DifficultyName(kit::LoadDifficulty(prefs)), "Hard");
    // A number that is no level falls back to Normal. It is not held to the nearest one, which
    // would have made it Hard.
    prefs.SetInt("Difficulty", 7);  // tampered
    EXPECT_EQ(kit::LoadDifficulty(prefs), kit::DifficultyLevel::Normal);
}

// An enemy 40 m off fires single shots at a standing player with the same seed at each level.
struct Duel : kittest::KitFixture {
    struct Result {
        int hits;
        float hitPoints;
    };
    Result Run(kit::DifficultyLevel level) {
        kit::SaveDifficulty(engine.prefs, level);
        // Seeding again before every run gives each level the same sequence of random numbers. The
        // difference in hits then comes from the difficulty alone, not from luck or from the runs
        // before.
        engine.random.Seed(42);
        auto pc = player->GetComponent<kit::PlayerController>();
        // Even 200 hits at 15 each take only 3000 points, so the player lives through every run
        // and the damage lost stays a plain sum.
        pc->hitPoints = 100000;
        pc->maximumHitPoints = 100000;
        int hits = 0;
        for (int i = 0; i < 200; ++i) {
            attack->Fire();
            // A hit counts if it struck the player or one of the player's child objects. The
            // damage checks below compare this count with the points lost, so each counted hit
            // must have done damage once.
            for (auto& h : attack->lastHits)
                if (h.transform && h.transform->IsChildOf(player->transform())) ++hits;
        }
        return {hits, 100000 - pc->hitPoints};
    }
    kit::NpcAttack* attack = nullptr;
    void SetUp() override {
        physics::Install(engine);
        BuildBasics();
        auto cap = player->AddComponent<CapsuleCollider>();
        cap->radius = 0.4f;
        cap->height = 1.8f;
        // A centre at half the height of 1.8 puts the bottom of the capsule at the player's
        // origin, on the ground.
        cap->center = {0, 0.9f, 0};
        kittest::TestBrain& npc = AddNpc("Gunner", {0, 0, 40}, 2);
        attack = npc.gameObject().AddComponent<kit::NpcAttack>().get();
        // One shot for each Fire makes 200 calls 200 shots.
        attack->burstShots = 1;
        attack->inaccuracy = 1.5f;
        attack->damage = 10;
        npc.target = player->transform().ref();
        // The aim point is the middle of the capsule, so at 40 m the spread decides whether a shot
        // hits.
        npc.lastVisibleTargetPosition = player->transform().position() + Vec3{0, 0.9f, 0};
        Frames(2);
    }
};

TEST_F(Duel, EnemiesHitMoreOftenAndHarderAsTheDifficultyRises) {
    Result easy = Run(kit::DifficultyLevel::Easy);
    Result normal = Run(kit::DifficultyLevel::Normal);
    Result hard = Run(kit::DifficultyLevel::Hard);
    EXPECT_LT(easy.hits, normal.hits);
    EXPECT_LT(normal.hits, hard.hits);
    EXPECT_FLOAT_EQ(normal.hitPoints, normal.hits * 10.0f);  // Normal: damage as it always was
    // Easy halves the enemy's 10 damage to 5, and Hard raises it by half to 15.
    EXPECT_FLOAT_EQ(easy.hitPoints, easy.hits * 5.0f);
    EXPECT_FLOAT_EQ(hard.hitPoints, hard.hits * 15.0f);
    Result again = Run(kit::DifficultyLevel::Normal);  // the same seed gives the same duel
    EXPECT_EQ(again.hits, normal.hits);
}

// ---------------------------------------------------------------- bindings

TEST(InputBindings, ARebindSurvivesARestartAndAConflictIsRefusedUnlessConfirmed) {
    // Declared outside the block so that it outlives the first store. It is the only thing carried
    // from the first run to the second.
    std::map<std::string, SavedValue> disk;  // what the first run left behind
    {
        auto backend = std::make_unique<MemorySaveBackend>();
        // The store takes over ownership of the backend in the next line. This plain pointer keeps
        // a way to look at its data, and is valid only as long as prefs exists.
        MemorySaveBackend* mem = backend.get();
        SavedState prefs(std::move(backend));
        kit::InputBindings b;
        EXPECT_EQ(b.RebindKey("Reload", Key::T, false), kit::RebindResult::Done);
        std::string other;
        // On a conflict the last argument receives the name of the action that already has the
        // key. Without confirmation neither action is changed.
        EXPECT_EQ(b.RebindKey("Jump", Key::C, false, &other), kit::RebindResult::Conflict);
        EXPECT_EQ(other, "Crouch");
        EXPECT_EQ(b.KeyFor(kit::Action::Jump), Key::Space);  // refused: nothing changed
        EXPECT_EQ(b.KeyFor(kit::Action::Crouch), Key::C);
        // Use had North and takes South from Jump, so Jump receives North. Trading the two buttons
        // means that neither action is left without one.
        EXPECT_EQ(b.RebindPad("Use", PadButton::South, true, &other), kit::RebindResult::Done);
        EXPECT_EQ(other, "Jump");
        EXPECT_EQ(b.PadFor(kit::Action::Jump), PadButton::North);  // confirmed: the two trade
        // Escape is refused even with confirmation, since it is no ordinary conflict between two
        // actions.
        EXPECT_EQ(b.RebindKey("Jump", Key::Escape, true), kit::RebindResult::NotAllowed);
        EXPECT_EQ(b.RebindKey("Nope", Key::T, true), kit::RebindResult::UnknownAction);
        b.Save(prefs);
        // Save puts the bindings into the store, and Commit passes them to the backend. The copy
        // is taken after that, when the backend's data is complete.
        ASSERT_TRUE(prefs.Commit());
        disk = mem->data;
    }
    // A new run reads the same store.
    auto again = std::make_unique<MemorySaveBackend>();
    again->data = disk;
    SavedState prefs(std::move(again));
    kit::InputBindings b;
    b.Load(prefs);
    EXPECT_EQ(b.KeyFor(kit::Action::Reload), Key::T);
    EXPECT_EQ(b.PadFor(kit::Action::Use), PadButton::South);
    EXPECT_EQ(b.PadFor(kit::Action::Jump), PadButton::North);
    Input in;
    in.InjectKey(Key::T, true);
    in.BeginFrame();
    EXPECT_TRUE(b.Pressed(in, kit::Action::Reload));
    EXPECT_FALSE(b.Pressed(in, kit::Action::Jump));
    b.ResetToDefaults();
    EXPECT_EQ(b.KeyFor(kit::Action::Reload), Key::R);
    EXPECT_EQ(b.PadFor(kit::Action::Jump), PadButton::South);
}

// Actions are named by the enumeration; a saved binding under a name that is no action's (a
// misspelt or stale entry) is an error naming it, and the real bindings still load.
TEST(Bindings, ActionsAreTypedAndASavedEntryNamingNoActionIsAnError) {
    for (int i = 0; i < static_cast<int>(kit::Action::Count); ++i) {
        const auto a = static_cast<kit::Action>(i);
        EXPECT_EQ(kit::ActionFromName(kit::ActionName(a)), a);
        // The table of defaults is indexed by the enumeration's value, so its rows must stay in
        // the same order as the actions. An action added in the wrong place fails here.
        EXPECT_EQ(kit::InputBindings::Defaults()[static_cast<std::size_t>(i)].action, kit::ActionName(a));
    }
    EXPECT_FALSE(kit::ActionFromName("Relaod"));
    SavedState prefs;
    prefs.SetString("BindKey.Relaod", "T");
    prefs.SetString("BindKey.Reload", "Y");
    // The capture must exist before Load runs, since Load is what reports the unknown name.
    LogCapture log;
    kit::InputBindings b;
    b.Load(prefs);
    EXPECT_TRUE(log.HasSubstring(LogLevel::Error, "\"BindKey.Relaod\" names no action"));
    // Exactly one error: the valid entry beside the bad one is loaded without complaint.
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 1);
    EXPECT_EQ(b.KeyFor(kit::Action::Reload), Key::Y);
}

struct Rebound : kittest::KitFixture {};

TEST_F(Rebound, ThePlayersInputReadsTheSavedBindings) {
    kit::InputBindings b;
    ASSERT_EQ(b.RebindKey("Jump", Key::T, false), kit::RebindResult::Done);
    ASSERT_EQ(b.RebindPad("Reload", PadButton::DpadUp, false), kit::RebindResult::Done);
    // The bindings are saved before the player is built, so the player's input finds them in the
    // store when it starts.
    b.Save(engine.prefs);
    BuildBasics();
    Frames(1);
    // Presses, runs one frame and reads jump and reload while that frame's press is still showing.
    // It then releases and runs another frame, so the next press counts as new.
    auto press = [&](auto inject, auto release) {
        inject();
        Frames(1);
        std::pair<bool, bool> seen{Input().jumpPress, Input().reloadPress};
        release();
        Frames(1);
        return seen;
    };
    auto t = press([&] { engine.input.InjectKey(Key::T, true); }, [&] { engine.input.InjectKey(Key::T, false); });
    EXPECT_TRUE(t.first);
    auto space =
        press([&] { engine.input.InjectKey(Key::Space, true); }, [&] { engine.input.InjectKey(Key::Space, false); });
    EXPECT_FALSE(space.first);
    auto up = press([&] { engine.input.InjectPadButton(PadButton::DpadUp, true); },
                    [&] { engine.input.InjectPadButton(PadButton::DpadUp, false); });
    EXPECT_TRUE(up.second);
    auto r = press([&] { engine.input.InjectKey(Key::R, true); }, [&] { engine.input.InjectKey(Key::R, false); });
    // Key and pad button are bound separately: moving reload's button to DpadUp leaves its key
    // alone.
    EXPECT_TRUE(r.second);  // the key stays R
}

TEST(InputBindings, BrokenOrDoubledSavedEntriesKeepTheDefaults) {
    SavedState prefs;
    prefs.SetString("BindKey.Reload", "NoSuchKey");
    prefs.SetInt("BindPad.Jump", 3);  // wrong type
    prefs.SetString("BindKey.Crouch", "Escape");
    // Of two actions claiming one key, the one that has it keeps it, and the other goes back to
    // its default. Otherwise a single press would set off both.
    prefs.SetString("BindKey.Use", "W");  // Forward already has it
    kit::InputBindings b;
    b.Load(prefs);
    EXPECT_EQ(b.KeyFor(kit::Action::Reload), Key::R);
    EXPECT_EQ(b.PadFor(kit::Action::Jump), PadButton::South);
    EXPECT_EQ(b.KeyFor(kit::Action::Crouch), Key::C);
    EXPECT_EQ(b.KeyFor(kit::Action::Forward), Key::W);
    EXPECT_EQ(b.KeyFor(kit::Action::Use), Key::F);
}

// ---------------------------------------------------------------- the settings page

struct Page : ::testing::Test {
    Engine engine;
    kit::SettingsPanel* panel = nullptr;
    Page() {
        ui::Install(engine);
        engine.screenWidth = 1280;
        engine.screenHeight = 720;
        GameObject& canvas = engine.CreateObject("Canvas");
        canvas.AddComponent<ui::Canvas>();
        GameObject& p = engine.CreateObject("Settings", &canvas.transform());
        panel = p.AddComponent<kit::SettingsPanel>().get();
        engine.Frame(1 / 60.0f);
    }
    // Inside this fixture the name Key means this method, which is why the tests write engine::Key
    // for the enumeration. Press and release each get a frame, so that the panel sees a single
    // press.
    void Key(engine::Key k) {
        engine.input.InjectKey(k, true);
        engine.Frame(1 / 60.0f);
        engine.input.InjectKey(k, false);
        engine.Frame(1 / 60.0f);
    }
    // Searches the buttons anew on each call, by object name. It returns null if there is none, so
    // tests check a row they are unsure of before clicking it.
    ui::Button* Row(const std::string& name) {
        for (auto& b : engine.FindObjectsOfType<ui::Button>())
            if (b->gameObject().name == name) return b.get();
        return nullptr;
    }
};

TEST_F(Page, ItsRowsSaveAndShowEachChangeAtOnce) {
    ASSERT_TRUE(Row("Difficulty"));
    EXPECT_EQ(panel->Lines()[0], "Difficulty: Normal");
    // Each click moves to the next level and wraps at the end: Normal, Hard, Easy. It is written
    // to the store at once, without a separate save.
    Row("Difficulty")->Click();
    EXPECT_EQ(engine.prefs.GetInt("Difficulty"), 2);
    EXPECT_EQ(panel->Lines()[0], "Difficulty: Hard");
    Row("Difficulty")->Click();
    EXPECT_EQ(panel->Lines()[0], "Difficulty: Easy");
    Row("InvertLook")->Click();
    EXPECT_TRUE(kit::PlayerSettings::Load(engine.prefs).invertLook);
    for (int i = 0; i < 9; ++i) Row("FieldOfView")->Click();  // 65 up to 100, then round to 50, 55
    EXPECT_EQ(kit::PlayerSettings::Load(engine.prefs).fieldOfView, 55);
    ASSERT_TRUE(Row("BindReload") && Row("BindPadReload"));
    Row("DisplayMode")->Click();
    Row("WindowSize")->Click();
    Row("FrameCap")->Click();
    Row("AimToggle")->Click();
    auto display = kit::PlayerSettings::Load(engine.prefs);
    EXPECT_EQ(display.displayMode, kit::PlayerSettings::DisplayMode::Fullscreen);
    EXPECT_EQ(display.windowWidth, 1366);
    EXPECT_EQ(display.frameCap, 30);
    // This reads the settings in force, not the stored ones, and shows that a click also applies
    // the change.
    EXPECT_TRUE(kit::AppliedSettings().aimToggle);
    // Graphics: Medium, High, Low, each saved and in force for the next frame the renderer draws.
    ASSERT_TRUE(Row("Graphics"));
    EXPECT_EQ(panel->Lines()[9], "Graphics: Medium");
    for (auto want : {render::GraphicsLevel::High, render::GraphicsLevel::Low, render::GraphicsLevel::Medium}) {
        Row("Graphics")->Click();
        EXPECT_EQ(kit::PlayerSettings::Load(engine.prefs).graphics, want);
        EXPECT_EQ(render::CurrentGraphicsLevel(), want);
        EXPECT_EQ(panel->Lines()[9], std::string("Graphics: ") + render::GraphicsLevelName(want));
    }
    Row("Close")->Click();
    EXPECT_FALSE(panel->gameObject().activeSelf());
    // Close only deactivates the panel, so the same object can be opened again.
    panel->Open();
    EXPECT_TRUE(panel->gameObject().activeSelf());
}

TEST_F(Page, ARebindListensAsksBeforeTakingABusyKeyAndResets) {
    Row("BindReload")->Click();
    EXPECT_EQ(panel->listeningAction, "Reload");
    Key(engine::Key::C);  // Crouch has it: refused until pressed again
    EXPECT_EQ(panel->status, "C is used by Crouch: press it again to swap");
    // Loaded again from the store after each step, because the question is what was saved and not
    // what the panel holds. The first press of a busy key must leave the store as it was.
    kit::InputBindings saved;
    saved.Load(engine.prefs);
    EXPECT_EQ(saved.KeyFor(kit::Action::Reload), engine::Key::R);
    // The second press of the same key is the confirmation. The two actions trade keys, and the
    // panel stops listening.
    Key(engine::Key::C);
    EXPECT_EQ(panel->listeningAction, "");
    saved.Load(engine.prefs);
    EXPECT_EQ(saved.KeyFor(kit::Action::Reload), engine::Key::C);
    EXPECT_EQ(saved.KeyFor(kit::Action::Crouch), engine::Key::R);
    Row("BindJump")->Click();
    Key(engine::Key::Escape);  // keeps it
    EXPECT_EQ(panel->listeningAction, "");
    Row("BindPadJump")->Click();
    engine.input.InjectPadButton(PadButton::DpadUp, true);
    // One frame with the button down is enough, because the panel takes the binding on the press
    // and does not wait for the release.
    engine.Frame(1 / 60.0f);
    saved.Load(engine.prefs);
    EXPECT_EQ(saved.PadFor(kit::Action::Jump), PadButton::DpadUp);
    Row("ResetControls")->Click();
    saved.Load(engine.prefs);
    EXPECT_EQ(saved.KeyFor(kit::Action::Reload), engine::Key::R);
    EXPECT_EQ(saved.PadFor(kit::Action::Jump), PadButton::South);
}

// ---------------------------------------------------------------- settings and stars

// The kit's keys are the players' save format: saving the settings, a difficulty and the
// bindings writes exactly these names with these types (a renamed key or a changed type would
// lose every player's choices).
TEST(PlayerSettings, TheKitsSavedKeysKeepTheirNamesAndTypes) {
    // The order must match the order of the types in the saved value's variant, because the check
    // below compares these numbers with value.index().
    enum Type { Int, Float, String };
    SavedState prefs;
    kit::PlayerSettings s;
    s.language = "de";
    s.Save(prefs);
    kit::SaveDifficulty(prefs, kit::DifficultyLevel::Hard);
    kit::InputBindings().Save(prefs);
    const std::map<std::string, Type> expected = {
        {"InvertLook", Int},
        {"FieldOfView", Float},
        {"ReduceMotion", Int},
        {"EffectsVolume", Float},
        {"InterfaceVolume", Float},
        {"TextScale", Float},
        {"HudScale", Float},
        {"ColourBlindMarkers", Int},
        {"Captions", Int},
        {"ScopedMatchZoom", Int},
        {"ScopedSensitivity", Float},
        {"AimToggle", Int},
        {"BreathToggle", Int},
        {"DisplayMode", Int},
        {"WindowWidth", Int},
        {"WindowHeight", Int},
        {"VSync", Int},
        {"FrameCap", Int},
        {"Language", String},
        {"GraphicsQuality", Int},
        {"Difficulty", Int},
    };
    std::size_t bindings = 0;
    for (const auto& [name, value] : prefs.values()) {
        if (name.rfind("BindKey.", 0) == 0 || name.rfind("BindPad.", 0) == 0) {
            EXPECT_TRUE(std::holds_alternative<std::string>(value)) << name;
            // Both prefixes are eight characters long, so one substr cuts off either. What is left
            // must be the name of a real action.
            EXPECT_TRUE(kit::ActionFromName(name.substr(8))) << name;
            ++bindings;
            continue;
        }
        auto it = expected.find(name);
        ASSERT_NE(it, expected.end()) << "unexpected key " << name;
        EXPECT_EQ(static_cast<int>(value.index()), static_cast<int>(it->second)) << name;
    }
    // Each key outside the bindings was already found in the expected list. Equal counts then mean
    // that none of the expected keys is missing either.
    EXPECT_EQ(prefs.values().size() - bindings, expected.size());
    // Every action is saved twice, once for its key and once for its pad button, including those
    // still at their defaults.
    EXPECT_EQ(bindings, 2 * static_cast<std::size_t>(kit::Action::Count));

    // Difficulty is kept too, as it is not one of these settings and has its own save function.
    kit::PlayerSettings::Forget(prefs);  // every setting but the language
    for (const auto& [name, type] : expected)
        EXPECT_EQ(prefs.HasKey(name), name == "Language" || name == "Difficulty") << name;
}

TEST(PlayerSettings, DefaultsRoundTripAndTamperedValuesAreHeldInRange) {
    SavedState prefs;
    EXPECT_EQ(kit::PlayerSettings::Load(prefs), kit::PlayerSettings{});
    kit::PlayerSettings s;
    s.invertLook = true;
    s.fieldOfView = 80;
    s.reduceMotion = true;
    s.effectsVolume = 0.3f;
    s.interfaceVolume = 0.6f;
    s.textScale = 1.5f;
    s.hudScale = 0.8f;
    s.colourBlindMarkers = true;
    s.captions = true;
    s.scopedMatchZoom = false;
    s.scopedSensitivity = 0.7f;
    s.aimToggle = true;
    s.breathToggle = true;
    s.displayMode = kit::PlayerSettings::DisplayMode::Borderless;
    s.windowWidth = 1920;
    s.windowHeight = 1080;
    s.vsync = false;
    s.frameCap = 60;
    s.graphics = render::GraphicsLevel::High;
    s.Save(prefs);
    // The comparison covers the whole structure, so a field that is saved but not loaded, or the
    // reverse, shows up as a difference.
    EXPECT_EQ(kit::PlayerSettings::Load(prefs), s);
    // Nothing else in the store is touched by the settings.
    EXPECT_FALSE(prefs.HasKey("MouseSensitivity"));
    EXPECT_FALSE(prefs.HasKey("VolumeLevel"));

    // The bad values are written over the good ones just saved. A result equal to a default
    // therefore shows that the entry was rejected, not that it was never there.
    prefs.SetFloat("FieldOfView", 500);
    prefs.SetString("InvertLook", "yes");
    prefs.SetFloat("EffectsVolume", std::nanf(""));
    prefs.SetInt("Captions", 9);
    prefs.SetInt("DisplayMode", 7);
    prefs.SetInt("WindowWidth", 100000);
    prefs.SetInt("FrameCap", 59);
    prefs.SetInt("GraphicsQuality", 3);
    auto t = kit::PlayerSettings::Load(prefs);
    EXPECT_EQ(t.graphics, render::DefaultGraphicsLevel());
    EXPECT_EQ(t.displayMode, kit::PlayerSettings::DisplayMode::Windowed);
    // A width out of bounds goes back to the default 1280, not to the nearest limit. The field of
    // view differs: 500 is held at the maximum. The frame cap of 59 moves to the nearest choice,
    // 60.
    EXPECT_EQ(t.windowWidth, 1280);
    EXPECT_EQ(t.frameCap, 60);  // the nearest cap the settings offer
    EXPECT_EQ(t.fieldOfView, kit::PlayerSettings::kMaxFov);
    // A value of the wrong type, NaN, or a switch that is neither 0 nor 1 is treated as if it had
    // not been saved, and the default is used.
    EXPECT_FALSE(t.invertLook);
    EXPECT_EQ(t.effectsVolume, 1);
    EXPECT_FALSE(t.captions);
    kit::PlayerSettings::Forget(prefs);
    EXPECT_EQ(kit::PlayerSettings::Load(prefs), kit::PlayerSettings{});
}

}  // namespace
