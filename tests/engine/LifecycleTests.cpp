/*
 * Checks the order of a component's life from waking to destruction, what cloning and messages do
 * to a tree of objects, when a scene switch takes effect, and how input is gathered into frames.
 * Recorder components write their callbacks to one shared list, and the tests compare that list
 * exactly, often emptying it first to look at a single step. Scenes are switched in three ways:
 * LoadNow acts at once but only outside a frame, LoadScene waits for the end of the frame, and
 * LoadSceneAsync loads over several frames and can be held before the switch.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "TestComponents.h"
#include "platform/engine/EngineInternal.h"
#include "tests/common/FrameStepping.h"

using namespace engine;
using namespace enginetest;

namespace {

// The list of calls outlives a test, so what one left behind would break the exact comparisons of
// the next.
struct Fixture : testsupport::EngineFixture {
    void SetUp() override { Calls().clear(); }
};

// Carries one reference into its own tree and one out of it, the two cases that cloning must treat
// differently. Describe makes both fields known to the engine.
struct Holder : Component {
    LS_COMPONENT(Holder)
public:
    Ref<GameObject> inner, outer;
    static void Describe(Describer<Holder>& d) {
        d.field("inner", &Holder::inner);
        d.field("outer", &Holder::outer);
    }
};

// Asks for scene "Two" in its first Update only; the counter keeps later frames from asking again.
// A test that uses it must have registered "Two".
struct Loader : Component {
    LS_COMPONENT(Loader)
public:
    int n = 0;
    void Update() override {
        if (++n == 1) {
            scenes().LoadScene("Two");
            // Still the old scene for the rest of this frame.
            EXPECT_NE(engine().FindPath("Old"), nullptr);
        }
    }
};

// The label is set after AddComponent has returned, so on an object that wakes at once the first
// callbacks are logged without it. The returned reference is good only while the component lives.
Recorder& Add(GameObject& o, const std::string& label) {
    auto r = o.AddComponent<Recorder>();
    r->label = label;
    return *r;
}

// A scene built in one go wakes like a loaded scene: Awake/OnEnable per component in scene order,
// then every Start before the first Update.
TEST_F(Fixture, SceneOrderAwakeEnableThenStarts) {
    engine.scenes.Register("S", [](Engine& e) {
        GameObject& a = e.CreateObject("A");
        Add(a, "a1");
        Add(a, "a2");
        GameObject& child = e.CreateObject("A1", &a.transform());
        Add(child, "c");
        GameObject& b = e.CreateObject("B");
        Add(b, "b");
    });
    ASSERT_TRUE(engine::EngineInternal::LoadNow(engine, "S"));
    // The labels are already there in Awake, which shows that waking waits until the builder has
    // returned. The order goes down the tree first: both components of A, then its child, then B.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"a1.Awake", "a1.OnEnable", "a2.Awake", "a2.OnEnable", "c.Awake",
                                                 "c.OnEnable", "b.Awake", "b.OnEnable"}));
    Calls().clear();
    Frames(1);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"a1.Start", "a2.Start", "c.Start", "b.Start"}));
    // The frame that ran the Starts goes on to the first Update, so a component doesn't wait
    // another frame for it.
    EXPECT_EQ(engine.FindPath("A")->GetComponent<Recorder>()->updates, 1);
}

TEST_F(Fixture, DeactivateDisablesChildrenAndDestroyFlushesAtEndOfFrame) {
    GameObject& a = engine.CreateObject("A");
    Add(a, "a");
    GameObject& c = engine.CreateObject("C", &a.transform());
    Add(c, "c");
    Frames(1);
    Calls().clear();
    a.SetActive(false);
    EXPECT_FALSE(c.activeInHierarchy());
    // No frame has run since SetActive: the callbacks come inside the call itself, parent first.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"a.OnDisable", "c.OnDisable"}));
    a.SetActive(true);
    Calls().clear();
    Ref<GameObject> ref = c.ref();
    engine.Destroy(c);
    EXPECT_TRUE(ref);  // still there until the end of the frame
    Frames(1);
    EXPECT_FALSE(ref);
    // Neither callback comes from the Destroy call as such; both wait for the frame that removes
    // the object.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"c.OnDisable", "c.OnDestroy"}));
    // A Ref to a destroyed object tests false, and using it throws instead of reading freed
    // memory.
    EXPECT_THROW(ref->name, ScriptError);
}

TEST_F(Fixture, ScriptErrorEndsOneUpdateOnly) {
    GameObject& a = engine.CreateObject("A");
    Recorder& bad = Add(a, "bad");
    bad.throwInUpdate = true;
    Recorder& good = Add(a, "good");
    LogCapture log;
    Frames(2);
    EXPECT_EQ(good.updates, 2);
    // The component that throws is not switched off: it is called again in the second frame, and
    // the one after it on the same object runs both times.
    EXPECT_EQ(bad.updates, 2);
    // One message for each throw, so two frames give two.
    EXPECT_EQ(log.Count(LogLevel::Error, "Recorder.Update on 'A': boom"), 2);
}

TEST_F(Fixture, DisabledComponentSkipsUpdateAndStartWaitsForEnable) {
    GameObject& a = engine.CreateObject("A");
    Recorder& r = Add(a, "r");
    // Set before the first frame, while Start is still to come.
    r.enabled = false;
    Frames(2);
    EXPECT_EQ(r.updates, 0);
    EXPECT_EQ(std::count(Calls().begin(), Calls().end(), "r.Start"), 0);
    r.enabled = true;
    Frames(1);
    // Start and the first Update come in the same frame once the component is enabled; the two
    // frames it missed are not made up.
    EXPECT_EQ(r.updates, 1);
    EXPECT_EQ(std::count(Calls().begin(), Calls().end(), "r.Start"), 1);
}

TEST_F(Fixture, InstantiateCopiesTreeAndRemapsInnerReferences) {
    GameObject& world = engine.CreateObject("World");
    GameObject& tpl = engine.CreateTemplate("Enemy");
    GameObject& head = engine.CreateObject("Head", &tpl.transform());
    auto h = tpl.AddComponent<Holder>();
    h->inner = head.ref();
    h->outer = world.ref();
    Add(head, "head");
    EXPECT_TRUE(Calls().empty());  // templates never wake
    auto copy = engine.Instantiate(tpl, Vec3{1, 2, 3}, Quat::identity());
    EXPECT_EQ(copy->name, "Enemy(Clone)");
    EXPECT_EQ(copy->transform().position(), (Vec3{1, 2, 3}));
    auto ch = copy->GetComponent<Holder>();
    ASSERT_TRUE(ch->inner);
    // The reference pointed at the template's head and must now point at the copy's own, or the
    // clone would act on the template.
    EXPECT_EQ(ch->inner.get(), &copy->transform().GetChild(0).gameObject());
    // The world is not part of the copied tree, so this reference stays as it was.
    EXPECT_EQ(ch->outer.get(), &world);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"head.Awake", "head.OnEnable"}));
}

TEST_F(Fixture, LoadRequestedMidFrameHappensAfterFrameAndSurvivorsStay) {
    engine.scenes.Register("One", [](Engine& e) {
        e.CreateObject("Old").AddComponent<Loader>();
        GameObject& keep = e.CreateObject("Keeper");
        keep.AddComponent<Recorder>()->label = "keep";
        e.DontDestroyOnLoad(keep);
    });
    engine.scenes.Register("Two", [](Engine& e) { e.CreateObject("New"); });
    engine::EngineInternal::LoadNow(engine, "One");
    // Counting starts after the load, outside any frame.
    engine.FindPath("Keeper")->GetComponent<Recorder>()->updates = 0;
    Frames(1);
    EXPECT_EQ(engine.scenes.activeScene(), "Two");
    EXPECT_EQ(engine.FindPath("Old"), nullptr);
    ASSERT_NE(engine.FindPath("New"), nullptr);
    GameObject* keeper = engine.FindPath("Keeper");
    ASSERT_NE(keeper, nullptr);
    Frames(1);
    // One update in "One" and one in "Two": the same component went on, and was neither rebuilt
    // nor reset by the switch.
    EXPECT_EQ(keeper->GetComponent<Recorder>()->updates, 2);  // state kept across the load
}

// Asks the engine's immediate entry points from inside a pass; each is refused and names LoadScene.
struct Switcher : Component {
    LS_COMPONENT(Switcher)
public:
    std::string when;  // "Update", "LateUpdate", "Start", "routine"
    bool clear = false;
    int updates = 0;
    // The refusal comes back as false and not as an exception, so the caller's own code runs on
    // and can check that its object is intact.
    void Act() {
        bool done = clear ? EngineInternal::Clear(engine()) : EngineInternal::LoadNow(engine(), "Two");
        EXPECT_FALSE(done);
        // Nothing of this object was freed: it still reads its own fields.
        EXPECT_EQ(gameObject().name, "Old");
    }
    Routine Later() {
        // Puts the call into a later routine step. Without this wait it could run while Start is
        // still on the stack, and the error would name Start.
        co_await NextFrame();
        Act();
    }
    void Start() override {
        if (when == "Start") Act();
        if (when == "routine") StartRoutine(Later(), "Later");
    }
    void Update() override {
        ++updates;
        if (when == "Update") Act();
    }
    void LateUpdate() override {
        if (when == "LateUpdate") Act();
    }
};

TEST_F(Fixture, ImmediateLoadOrClearInsideAPassIsRefusedAndTheFrameGoesOn) {
    struct Case {
        const char* when;
        bool clear;
        const char* error;
    };
    const Case cases[] = {
        {"Update", false,
         "Loading scene 'Two' at once refused during Update: ask LoadScene, which loads at the end of the frame"},
        {"LateUpdate", true,
         "Clearing the scene refused during LateUpdate: ask LoadScene, which loads at the end of the frame"},
        {"Start", false,
         "Loading scene 'Two' at once refused during Start: ask LoadScene, which loads at the end of the frame"},
        {"routine", true,
         "Clearing the scene refused during a routine step: ask LoadScene, which loads at the end of the frame"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.when);
        // The scene is registered anew for each case. The builder runs later, in LoadNow, so it
        // holds its own copy of the case.
        engine.scenes.Register("One", [c](Engine& e) {
            auto s = e.CreateObject("Old").AddComponent<Switcher>();
            s->when = c.when;
            s->clear = c.clear;
            e.CreateObject("Neighbour").AddComponent<Recorder>();
        });
        engine.scenes.Register("Two", [](Engine& e) { e.CreateObject("New"); });
        ASSERT_TRUE(EngineInternal::LoadNow(engine, "One"));
        LogCapture log;
        Frames(3);
        EXPECT_TRUE(log.Has(LogLevel::Error, c.error));
        EXPECT_EQ(engine.scenes.activeScene(), "One");
        // The frame went on: later components still updated every frame.
        EXPECT_EQ(engine.FindPath("Neighbour")->GetComponent<Recorder>()->updates, 3);
        // The component that was refused keeps updating too, even in the "Update" case, where it
        // asks again in each of the three frames.
        EXPECT_EQ(engine.FindPath("Old")->GetComponent<Switcher>()->updates, 3);
    }
    // Asked through LoadScene, the same switch happens at the end of the frame.
    engine.FindPath("Old")->AddComponent<Loader>();
    // Loader asks in its first Update, and this one frame both finishes the old scene's work and
    // makes the switch.
    Frames(1);
    EXPECT_EQ(engine.scenes.activeScene(), "Two");
    EXPECT_NE(engine.FindPath("New"), nullptr);
}

TEST_F(Fixture, UnknownSceneIsRefusedAndGameGoesOn) {
    LogCapture log;
    // Scenes are looked up by registered name, so a string shaped like a path is refused like
    // another unknown name.
    EXPECT_FALSE(engine.scenes.LoadScene("../../etc/passwd"));
    EXPECT_TRUE(log.Has(LogLevel::Error, "Scene '../../etc/passwd' couldn't be loaded because it is not registered"));
}

TEST_F(Fixture, MessagesReachComponentsWithThatOperation) {
    GameObject& a = engine.CreateObject("A");
    Add(a, "x");
    GameObject& c = engine.CreateObject("C", &a.transform());
    Add(c, "y");
    Calls().clear();
    // The result tells whether a component took the message. SendMessage stays on the one object,
    // so "y" on the child does not get the 7; BroadcastMessage goes down to it.
    EXPECT_TRUE(a.SendMessage("Ping", 7));
    EXPECT_FALSE(a.SendMessage("Nobody"));
    a.BroadcastMessage("Ping", std::string("3"));
    EXPECT_EQ(Calls(), (std::vector<std::string>{"x.Ping7", "x.Ping3", "y.Ping3"}));
}

TEST_F(Fixture, PauseHoldsScaleWritesUntilResumeAndSceneLoadEndsIt) {
    engine.time.SetTimeScale(1);
    engine.time.Pause();
    engine.time.SetTimeScale(0.5f);  // a slow-down behind a popup
    // The write is remembered but not applied: the scale reads 0 while paused.
    EXPECT_EQ(engine.time.timeScale(), 0.0f);
    Frames(1);
    EXPECT_EQ(engine.time.time(), 0.0f);
    engine.time.Resume();
    // Resume brings back the last value written, 0.5, and not the 1 that held when the pause
    // began.
    EXPECT_EQ(engine.time.timeScale(), 0.5f);
    engine.time.Pause();
    engine.scenes.Register("S", [](Engine&) {});
    engine::EngineInternal::LoadNow(engine, "S");
    // Otherwise a scene loaded from a pause menu would begin frozen.
    EXPECT_FALSE(engine.time.paused());
}

}  // namespace

namespace {

TEST(AsyncLoad, ReportsProgressThenCompletes) {
    Engine engine;
    engine.scenes.Register("A", [](Engine& e) { e.CreateObject("InA"); });
    engine.scenes.Register("B", [](Engine& e) { e.CreateObject("InB"); });
    engine::EngineInternal::LoadNow(engine, "A");
    auto op = engine.scenes.LoadSceneAsync("B");
    ASSERT_TRUE(op);
    op->allowSceneActivation = false;
    // Below the lowest progress, so that a first reading of 0 passes.
    float last = -1;
    for (int i = 0; i < 10; ++i) {
        engine.Frame(1.0f / 60.0f);
        EXPECT_GE(op->progress, last);
        last = op->progress;
    }
    EXPECT_FALSE(op->isDone);  // held at 0.9 until activation is allowed
    EXPECT_FLOAT_EQ(op->progress, 0.9f);
    EXPECT_NE(engine.FindPath("InA"), nullptr);
    op->allowSceneActivation = true;
    // One frame is enough, as only the switch itself was still waiting.
    engine.Frame(1.0f / 60.0f);
    EXPECT_TRUE(op->isDone);
    EXPECT_EQ(engine.scenes.activeScene(), "B");
    EXPECT_EQ(engine.FindPath("InA"), nullptr);
    // An unknown name gives no operation at all, so a caller must check the result before using
    // it.
    EXPECT_EQ(engine.scenes.LoadSceneAsync("Nowhere"), nullptr);
}

// A scene file read on the worker: progress only moves forward, holds below 1 until activation is
// allowed, and a paused game (time scale 0) does not hold the switch.
TEST(AsyncLoad, SceneFileIsReadOffTheMainThreadAndIgnoresTimeScale) {
    std::string path = std::string(LONGSHOT_BIN_DIR) + "/async_scene.json";
    {
        // The inner block closes the file, and so writes it out in full, before the engine reads
        // it.
        std::ofstream out(path);
        out << "{ \"scene\": \"Big\", \"objects\": [";
        // Each crate's x is its index, so finding Crate2999 at 2999 below shows that the list was
        // read to its end.
        for (int i = 0; i < 3000; ++i)
            out << (i ? "," : "") << "{ \"name\": \"Crate" << i << "\", \"position\": [" << i << ", 0, 0] }";
        out << "] }";
    }
    // The array and object are never closed, so this file can be opened but not parsed.
    std::ofstream(std::string(LONGSHOT_BIN_DIR) + "/async_broken.json") << "{ \"objects\": [";
    Engine engine;
    engine.scenes.Register("A", [](Engine& e) { e.CreateObject("InA"); });
    engine.scenes.RegisterFile("Big", path);
    engine.scenes.RegisterFile("Broken", std::string(LONGSHOT_BIN_DIR) + "/async_broken.json");
    EngineInternal::LoadNow(engine, "A");
    engine.time.SetTimeScale(0);

    auto op = engine.scenes.LoadSceneAsync("Big");
    ASSERT_TRUE(op);
    op->allowSceneActivation = false;
    float last = 0;
    // The worker runs in real time, so each frame sleeps for a millisecond to let it get on. The
    // limit of 2000 frames turns a stuck load into a failed check instead of a hang.
    for (int i = 0; i < 2000 && op->progress < 0.9f; ++i) {
        engine.Frame(1.0f / 60.0f);
        EXPECT_GE(op->progress, last);
        last = op->progress;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_FLOAT_EQ(op->progress, 0.9f);  // read and parsed, held for activation
    EXPECT_FALSE(op->isDone);
    EXPECT_NE(engine.FindPath("InA"), nullptr);
    op->allowSceneActivation = true;
    engine.Frame(1.0f / 60.0f);
    EXPECT_TRUE(op->isDone);
    EXPECT_FLOAT_EQ(op->progress, 1.0f);
    EXPECT_EQ(engine.scenes.activeScene(), "Big");
    ASSERT_NE(engine.FindPath("Crate2999"), nullptr);
    EXPECT_EQ(engine.FindPath("Crate2999")->transform().position().x, 2999.0f);

    // A broken file ends the load with an error; the current scene stays.
    LogCapture log;
    auto bad = engine.scenes.LoadSceneAsync("Broken");
    for (int i = 0; i < 2000 && !bad->isDone; ++i) {
        engine.Frame(1.0f / 60.0f);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(bad->isDone);
    // A failed load also ends with isDone set, so isDone alone doesn't mean the scene was
    // switched; the progress stays short of 1.
    EXPECT_LT(bad->progress, 1.0f);
    EXPECT_TRUE(log.HasSubstring(LogLevel::Error, "Scene 'Broken' couldn't be loaded from"));
    EXPECT_EQ(engine.scenes.activeScene(), "Big");
}

}  // namespace

namespace {

TEST(InputTest, PressReleaseWithinAFrameAndPointerJumpsAreNotLook) {
    Input in;
    in.InjectKey(Key::Space, true);
    in.InjectKey(Key::Space, false);
    in.BeginFrame();
    EXPECT_TRUE(in.GetKeyDown(Key::Space));  // a tap between two frames still counts
    // The release is kept for the next frame, so code that asks once per frame sees the press and
    // the release one after the other.
    EXPECT_FALSE(in.GetKeyUp(Key::Space));
    in.BeginFrame();
    EXPECT_TRUE(in.GetKeyUp(Key::Space));
    EXPECT_FALSE(in.GetKey(Key::Space));
    // The pointer entering the window far from where it was is a move, not look motion.
    in.InjectMouseMove({640, 360});
    in.BeginFrame();
    EXPECT_EQ(in.mousePosition(), (Vec2{640, 360}));
    EXPECT_EQ(in.mouseDelta(), Vec2{});
    in.InjectMouseDelta({3, -2});
    in.BeginFrame();
    // Relative motion does count as look, and it lasts for one frame: the next, with nothing new,
    // reads zero.
    EXPECT_EQ(in.mouseDelta(), (Vec2{3, -2}));
    in.BeginFrame();
    EXPECT_EQ(in.mouseDelta(), Vec2{});
}

}  // namespace
