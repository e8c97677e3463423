// Body clean-up, the movement modes and the touch triggers.
#include "EnemyTestScene.h"
#include "enemies/ConfinedMovement.h"
#include "enemies/DeathRespawnEnemy.h"
#include "enemies/Freefall.h"
#include "enemies/OnInteraction.h"
#include "enemies/PlayerActive.h"
#include "enemies/RotateCharacter.h"
#include "platform/kit/PlayerInput.h"
#include "platform/kit/PlayerRig.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/touch/TouchControls.h"
#include "platform/touch/TouchZone.h"

namespace enemytest {

using ActorTest = EnemyFixture;

// Runs each case on a fresh body: one frame to start, a long pause, then up to four seconds in
// which the first frame that finds each reference empty gives the time of removal.
TEST_F(ActorTest, TheBodyGoesAfterItsDelaysInGameTimeHeldByAPause) {
    struct Case {
        const char* what;
        bool withCamera, destroyBody;
        float cameraDelay, bodyDelay;
        // Expected times count from the end of the pause, not from the creation of the body.
        float cameraGone, bodyGone;  // < 0: stays
    };
    // In the last case the camera is a child of the body, so it goes with the body at 1.5, before
    // its own delay of 3 is up.
    for (const Case& c : std::vector<Case>{{"defaults", true, true, 1, 1.5f, 1, 1.5f},
                                           {"body kept", true, false, 1, 1.5f, 1, -1},
                                           {"no camera child", false, true, 1, 1.5f, -1, 1.5f},
                                           {"camera later than body", true, true, 3, 1.5f, 1.5f, 1.5f}}) {
        GameObject& body = engine.CreateObject("Body");
        GameObject* cam = c.withCamera ? &engine.CreateObject("Camera", &body.transform()) : nullptr;
        auto d = body.AddComponent<enemies::DeathRespawnEnemy>();
        d->destroyBody = c.destroyBody;
        d->cameraDelay = c.cameraDelay;
        d->bodyDelay = c.bodyDelay;
        Ref<GameObject> bodyRef = body.ref();
        Ref<GameObject> camRef = cam ? cam->ref() : Ref<GameObject>();
        Frames(1);
        engine.time.Pause();
        // Five seconds is longer than every delay in the table, so a timer running on real time
        // would be caught.
        Seconds(5);  // a pause holds both
        EXPECT_TRUE(bodyRef) << c.what;
        engine.time.Resume();
        float t0 = Now();
        float camGone = -1, bodyGone = -1;
        // 240 frames cover four seconds, enough to pass the longest delay. Times are read to one
        // frame, about 0.017 s, and the 0.05 tolerance also absorbs the frame run before the
        // pause.
        for (int f = 0; f < 60 * 4; ++f) {
            Frames(1);
            if (cam && camGone < 0 && !camRef) camGone = Now() - t0;
            if (bodyGone < 0 && !bodyRef) bodyGone = Now() - t0;
        }
        if (c.cameraGone >= 0) {
            EXPECT_NEAR(camGone, c.cameraGone, 0.05f) << c.what;
        }
        if (c.bodyGone >= 0) {
            EXPECT_NEAR(bodyGone, c.bodyGone, 0.05f) << c.what;
        } else {
            EXPECT_TRUE(bodyRef) << c.what;
        }
        // A body that was meant to stay is removed by hand so that it does not live on into the
        // next case.
        if (bodyRef) engine.Destroy(*bodyRef);
        Frames(1);
    }
}

TEST_F(ActorTest, ConfinedWalksLastThreeSecondsAndIgnoreButtonsMeanwhile) {
    GameObject& rigObj = engine.CreateObject("Rig");
    auto rig = rigObj.AddComponent<kit::PlayerRig>();
    GameObject& cam = engine.CreateObject("Cam");
    GameObject& pl = engine.CreateObject("Pl");
    rig->cameraObj = cam.ref();
    rig->playerObj = pl.ref();
    GameObject& right = engine.CreateObject("RightSpot");
    GameObject& left = engine.CreateObject("LeftSpot");
    // At speed 2 the walk covers 2 x 3 = 6 units, nowhere near 100, so it must end by time and not
    // by arrival.
    left.transform().SetPosition({-100, 0, 0});
    auto cm = engine.CreateObject("Confined").AddComponent<enemies::ConfinedMovement>();
    cm->playerComponent = rigObj.ref();
    cm->points = {right.transform().ref(), left.transform().ref()};
    cm->speed = 2;
    Frames(1);
    // The key is held for one full frame and then released; the walk has to carry on without it.
    engine.input.InjectKey(Key::Keypad4, true);
    Frames(1);
    engine.input.InjectKey(Key::Keypad4, false);
    EXPECT_TRUE(cm->moving);
    Seconds(1);
    // If this call restarted the three seconds, the walk would last until about 4 and the check at
    // roughly 3.05 would fail.
    cm->moveLeft();  // ignored while walking
    // 1 + 1.95 = 2.95 seconds is just inside the walk, and the 0.1 that follows takes it just past
    // the end.
    Seconds(1.95f);
    EXPECT_TRUE(cm->moving);
    Seconds(0.1f);
    EXPECT_FALSE(cm->moving);
    EXPECT_EQ(cm->position, enemies::Position::left);
    // Too slow to arrive: it moved 2 units a second for 3 seconds only.
    EXPECT_NEAR(pl.transform().position().x, -6, 0.1f);
    // A further second shows that the player really stands still once `moving` is false.
    Seconds(1);
    EXPECT_NEAR(pl.transform().position().x, -6, 0.1f);
    // The position is already `left` although the player never reached the spot, so asking for it
    // again starts nothing.
    cm->moveLeft();  // already there
    EXPECT_FALSE(cm->moving);
}

// The firing positions are the player's bindings (N / M by default, rebindable), and keypad 4 / 6
// drive them as well unless another action took those keys; the hint names what works.
TEST_F(ActorTest, FiringPositionsFollowTheBindingsAndTheKeypadAndTheHintSaysSo) {
    // One row is a set of rebinds, a single key press, and whether that press should start a walk
    // to the left spot.
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, Key>> rebinds;  // on the player's input
        Key press;
        bool moves;
    };
    for (const Case& c : std::vector<Case>{
             {"default key", {}, Key::N, true},
             {"keypad", {}, Key::Keypad4, true},
             {"rebound: the new key", {{"PositionLeft", Key::J}}, Key::J, true},
             {"rebound: the old key is free", {{"PositionLeft", Key::J}}, Key::N, false},
             {"rebound: the keypad still works", {{"PositionLeft", Key::J}}, Key::Keypad4, true},
             {"keypad taken by reload", {{"Reload", Key::Keypad4}}, Key::Keypad4, false},
             {"the right key goes nowhere new", {}, Key::M, false},  // already on the right
         }) {
        GameObject& rigObj = engine.CreateObject("Rig");
        auto rig = rigObj.AddComponent<kit::PlayerRig>();
        GameObject& pl = engine.CreateObject("Pl");
        rig->playerObj = pl.ref();
        auto playerInput = rigObj.AddComponent<kit::PlayerInput>();
        GameObject& right = engine.CreateObject("RightSpot");
        GameObject& left = engine.CreateObject("LeftSpot");
        auto cm = engine.CreateObject("Confined").AddComponent<enemies::ConfinedMovement>();
        cm->playerComponent = rigObj.ref();
        // Neither spot is given a position, so `moving` tells that a walk began, whatever distance
        // there is to cover.
        cm->points = {right.transform().ref(), left.transform().ref()};
        cm->speed = 2;
        Frames(1);
        // The rebinds are made after the first frame, on the rig's live input, so the mover has to
        // follow the bindings as they change and cannot rely on keys read at its start.
        for (const auto& [action, key] : c.rebinds)
            EXPECT_EQ(playerInput->bindings.RebindKey(action, key, true), kit::RebindResult::Done) << c.what;
        engine.input.InjectKey(c.press, true);
        Frames(1);
        engine.input.InjectKey(c.press, false);
        // The check comes one frame after the release; a walk lasts three seconds, so one that
        // began is still going.
        Frames(1);
        EXPECT_EQ(cm->moving, c.moves) << c.what;
        // Everything is destroyed between cases, otherwise a mover left from an earlier row would
        // answer the next key press too.
        for (GameObject* o : {&rigObj, &pl, &right, &left, &cm->gameObject()}) engine.Destroy(*o);
        Frames(1);
    }

    struct HintCase {
        const char* what;
        std::vector<std::pair<const char*, Key>> rebinds;
        InputDevice device;
        std::string line;
    };
    // Taking keypad 6 alone drops the whole keypad part of the hint, even though keypad 4 is still
    // free. On a pad the keypad is not mentioned, and on touch the line is empty.
    for (const HintCase& c : std::vector<HintCase>{
             {"keyboard", {}, InputDevice::KeyboardMouse, "N / M (or keypad 4 / 6): change firing position"},
             {"rebound",
              {{"PositionRight", Key::K}},
              InputDevice::KeyboardMouse,
              "N / K (or keypad 4 / 6): change firing position"},
             {"keypad taken", {{"Reload", Key::Keypad6}}, InputDevice::KeyboardMouse, "N / M: change firing position"},
             {"gamepad", {}, InputDevice::Pad, "DpadLeft / DpadRight: change firing position"},
             {"touch: the buttons show", {}, InputDevice::Touch, ""},
         }) {
        // The line is built from bindings and a device alone, so these cases need no rig and no
        // frames.
        kit::InputBindings b;
        for (const auto& [action, key] : c.rebinds) b.RebindKey(action, key, true);
        EXPECT_EQ(enemies::FiringPositionHint::Line(b, c.device), c.line) << c.what;
    }
}

// Walks the flight through its stages by placing the rig at chosen heights: above the reach of the
// ground ray, within it, and almost on the ground. After each move a frame or two runs so that
// Freefall can react.
TEST_F(ActorTest, TheDropInGlidesAtTenUnitsAndLandsTheRealPlayer) {
    LoadYard([](Engine& e) { e.FindPath("Ground")->tag = "Environment"; });
    GameObject& mgr = engine.CreateObject("Manager");
    mgr.AddComponent<enemies::PlayerActive>();
    engine.prefs.SetInt("SelectedWeapon", 7);  // no such model: model 0 flies
    GameObject& rigObj = engine.CreateObject("Flight");
    // The rig stays inactive until the models, manager, glider and player are all set, so Freefall
    // does not run with empty fields.
    rigObj.SetActive(false);
    rigObj.transform().SetPosition({0, 12, 0});
    auto rb = rigObj.AddComponent<Rigidbody>();
    rb->useGravity = false;
    GameObject& dummy = engine.CreateObject("Dummy", &rigObj.transform());
    dummy.SetActive(false);
    GameObject& glider = engine.CreateObject("Glider");
    glider.SetActive(false);
    auto ff = rigObj.AddComponent<enemies::Freefall>();
    ff->models = {dummy.ref()};
    ff->gameManager = mgr.ref();
    ff->Glider = glider.ref();
    ff->Player = player->ref();
    // Capturing begins before the rig is switched on, since "diving" is logged within its first
    // frame.
    LogCapture log;
    rigObj.SetActive(true);
    Frames(1);
    EXPECT_TRUE(log.Has(LogLevel::Info, "diving"));
    EXPECT_TRUE(dummy.activeSelf());
    EXPECT_TRUE(ff->stop1);  // 12 units up: the 10-unit ray does not reach
    // At 9.5 the ground comes within the 10-unit ray: `stop1` drops, the glider appears and the
    // forward speed becomes 200.
    rigObj.transform().SetPosition({0, 9.5f, 0});
    Frames(2);
    EXPECT_FALSE(ff->stop1);
    EXPECT_TRUE(glider.activeSelf());
    EXPECT_FLOAT_EQ(ff->speedfwd, 200);
    rigObj.transform().SetPosition({3, 0.6f, 4});
    // Clear the speed gathered in the glide, which could otherwise carry the rig away from this
    // spot before the landing is noticed.
    rb->SetVelocity({});
    Frames(2);
    EXPECT_TRUE(log.Has(LogLevel::Info, "Spawn"));
    EXPECT_TRUE(log.Has(LogLevel::Info, "Hello"));
    // The real player must take over where the flown model came down, so its x is compared with
    // the model's and not with a fixed number.
    EXPECT_NEAR(player->transform().position().x, dummy.transform().position().x, 0.5f);
    // The flight rig is switched off some time after landing, so the test waits before looking.
    Seconds(0.8f);
    EXPECT_FALSE(rigObj.activeSelf());
}

TEST_F(ActorTest, ATouchTriggerFiresForItsTagSkippingEmptyEntriesAndBrokenEvents) {
    GameObject& on = engine.CreateObject("On");
    on.SetActive(false);
    GameObject& off = engine.CreateObject("Off");
    GameObject& trig = engine.CreateObject("Trigger");
    auto t = trig.AddComponent<enemies::OnInteraction>();
    t->touchTarget = "Player";
    t->destroyOnTouch = true;
    t->enableObjects = {Ref<GameObject>(), on.ref()};
    t->disableObjects = {off.ref(), Ref<GameObject>()};
    // This binding names a component and an operation that `On` does not have, so invoking it has
    // to fail.
    OpBinding broken;
    broken.target = on.ref();
    broken.component = "Nothing";
    broken.op = "Missing";
    t->triggerEvents = {broken};
    GameObject& stranger = engine.CreateObject("Stranger");
    auto sc = stranger.AddComponent<SphereCollider>();
    Frames(1);
    // The handler is called directly, so no collision has to be staged; the same collider is used
    // for both calls and only its tag changes between them.
    t->OnTriggerEnter(*sc);  // untagged
    EXPECT_FALSE(on.activeSelf());
    stranger.tag = "Player";
    LogCapture log;
    t->OnTriggerEnter(*sc);
    EXPECT_TRUE(on.activeSelf());
    EXPECT_FALSE(off.activeSelf());
    // The broken event costs exactly one logged error, while the object switching and the removal
    // of the trigger still go through.
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 1);
    // The trigger removes itself through destroyOnTouch, and its absence is checked once a frame
    // has passed.
    Frames(1);
    EXPECT_EQ(engine.Find("Trigger"), nullptr);
}

// The windmill's sails: a fixed turn every frame about the hub, a one-finger swipe adds its
// horizontal movement, two fingers add nothing; a paused game holds them still.
TEST_F(ActorTest, ATurningModelTurnsEachFrameFollowsOneFingerAndHoldsWhilePaused) {
    GameObject& hub = engine.CreateObject("Sails");
    auto r = hub.AddComponent<enemies::RotateCharacter>();
    r->rotation = {0, 0, 2};
    r->z = true;
    // The angle is read back in degrees and stays below 30 throughout, so it never wraps at 360
    // and plain sums can be compared.
    auto angle = [&] { return hub.transform().localRotation.eulerAngles().z; };
    // Three frames at 2 degrees each make 6; the turn is counted per frame and not scaled by the
    // frame time.
    Frames(3);
    EXPECT_NEAR(angle(), 6, 0.01f);
    // Putting the finger down adds nothing by itself. The swipe counts in the next frame, where x
    // goes from 100 to 110.
    engine.input.InjectTouch(1, {100, 100}, TouchPhase::Began);
    Frames(1);
    engine.input.InjectTouch(1, {110, 100}, TouchPhase::Moved);
    Frames(1);
    EXPECT_NEAR(angle(), 6 + 2 + 2 + 10, 0.01f);  // the swipe's 10 on top of the frames' turns
    engine.input.InjectTouch(2, {300, 100}, TouchPhase::Began);
    Frames(1);
    // Both fingers move 20 to the right. Were either movement counted, the angle would pass 40
    // instead of reaching 24.
    engine.input.InjectTouch(1, {130, 100}, TouchPhase::Moved);
    engine.input.InjectTouch(2, {320, 100}, TouchPhase::Moved);
    Frames(1);
    EXPECT_NEAR(angle(), 20 + 2 + 2, 0.01f);  // two fingers: the frames' turns only
    engine.input.InjectTouch(1, {130, 100}, TouchPhase::Ended);
    engine.input.InjectTouch(2, {320, 100}, TouchPhase::Ended);
    // With the time scale at 0 five frames add nothing, although the turn does not depend on frame
    // time; the single frame after the scale returns brings 24 to 26.
    engine.time.SetTimeScale(0);
    Frames(5);
    EXPECT_NEAR(angle(), 24, 0.01f);
    engine.time.SetTimeScale(1);
    Frames(1);
    EXPECT_NEAR(angle(), 26, 0.01f);
}

// The Left / Right touch buttons change the firing position, which only quest 9 offers: elsewhere
// they are out of sight and take no touch, even after the mission shows every control again.
TEST_F(ActorTest, TheFiringPositionButtonsShowOnlyWhileAQuestOffersPositions) {
    GameObject& controls = engine.CreateObject("TouchControls");
    controls.AddComponent<touch::TouchControls>();
    std::vector<engine::Ref<touch::TouchZone>> zones;
    for (const char* n : {"Left", "Right"}) {
        GameObject& z = engine.CreateObject(n, &controls.transform());
        zones.push_back(z.AddComponent<touch::TouchZone>());  // shown and on, as the mission's "all" leaves them
        z.AddComponent<enemies::FiringPositionButton>();
    }
    // Both flags are checked, since a button that is hidden but still enabled would go on taking
    // touches.
    auto expectShown = [&](bool shown, const char* when) {
        for (auto& z : zones) {
            EXPECT_EQ(z->visible, shown) << z->name() << " " << when;
            EXPECT_EQ(z->zoneEnabled, shown) << z->name() << " " << when;
        }
    };
    GameObject& quest = engine.CreateObject("Zone9");
    quest.SetActive(false);
    auto rig = engine.CreateObject("Rig").AddComponent<kit::PlayerRig>();
    // The mover is a child of the inactive quest object, so switching the quest on or off switches
    // the mover with it, and the buttons follow.
    auto cm = engine.CreateObject("Mover", &quest.transform()).AddComponent<enemies::ConfinedMovement>();
    cm->playerComponent = rig->gameObject().ref();
    Frames(1);
    expectShown(false, "in a quest without firing positions");
    // Undoes the hiding from outside. The buttons must be hidden again one frame later, so setting
    // their state once at the start would not be enough.
    for (auto& z : zones) z->Show(), z->Enable();  // the mission shows every control at its start
    Frames(1);
    expectShown(false, "after the mission showed every control");
    quest.SetActive(true);
    Frames(1);
    expectShown(true, "while the quest offers positions");
    quest.SetActive(false);
    Frames(1);
    expectShown(false, "once the quest is over");
}

}  // namespace enemytest
