/*
 * Starts coroutine routines on a component, steps the engine in frames of 1/60 s and checks when
 * they resume, what ends them and how their errors are logged. The routines leave their progress
 * in the component's fields, which the tests read between steps. A routine gets past a wait only
 * as frames run, so each expected value follows from the number of frames stepped.
 */
#include <gtest/gtest.h>

#include "TestComponents.h"

using namespace engine;
using namespace enginetest;

namespace {

class Waiter : public Component {
    LS_COMPONENT(Waiter)
public:
    float resumedAtUnscaled = -1;
    bool childDone = false, parentDone = false;
    int steps = 0;
    Routine WaitOne() {
        co_await Wait(1);
        resumedAtUnscaled = time().unscaledTime();
    }
    Routine Child() {
        co_await Wait(0.5);
        childDone = true;
    }
    Routine Parent() {
        co_await Child();
        // Copies childDone instead of setting true, so parentDone also proves that the child had
        // finished before the parent resumed.
        parentDone = childDone;
    }
    Routine Loop() {
        for (;;) {
            ++steps;
            co_await NextFrame();
        }
    }
    Routine Throws() {
        co_await NextFrame();
        throw ScriptError("bad index");
    }
    Routine NeverWaits() {
        // The condition holds at once, so nothing here lets a frame pass; without the engine's own
        // stop this loop would hang the test.
        for (;;) co_await Until([] { return true; });
    }
};

struct RoutineFixture : ::testing::Test {
    Engine engine;
    GameObject* obj = nullptr;
    Waiter* w = nullptr;
    void SetUp() override {
        obj = &engine.CreateObject("W");
        w = obj->AddComponent<Waiter>().get();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(1.0f / 60.0f);
    }
};

// Wait counts game time: held at scale 0, twice as long in real time at 0.5.
TEST_F(RoutineFixture, WaitFollowsTimeScale) {
    struct Case {
        float scale;
        float expectUnscaled;  // -1: never resumes
    };
    for (Case c : {Case{1.0f, 1.0f}, Case{0.5f, 2.0f}, Case{0.0f, -1.0f}}) {
        // A new engine for each scale starts its clock afresh, so the recorded time can be
        // compared directly with the expected delay.
        Engine e;
        auto& o = e.CreateObject("W");
        auto wr = o.AddComponent<Waiter>();
        e.time.SetTimeScale(c.scale);
        wr->StartRoutine(wr->WaitOne(), "WaitOne");
        // 300 frames are 5 s of real time. At scale 0.5 one game second takes 2 s, about 120
        // frames, which leaves ample room; at scale 0 the field keeps its initial -1.
        for (int i = 0; i < 300; ++i) e.Frame(1.0f / 60.0f);
        if (c.expectUnscaled < 0)
            EXPECT_EQ(wr->resumedAtUnscaled, -1) << c.scale;
        else
            EXPECT_NEAR(wr->resumedAtUnscaled, c.expectUnscaled, 1.0f / 60.0f + 1e-4f) << c.scale;
    }
}

TEST_F(RoutineFixture, RoutineWaitsForAnother) {
    w->StartRoutine(w->Parent(), "Parent");
    // 20 frames are 0.33 s, short of the child's 0.5 s; the next 20 bring it to 0.67 s.
    Frames(20);
    EXPECT_FALSE(w->parentDone);
    Frames(20);
    EXPECT_TRUE(w->childDone);
    EXPECT_TRUE(w->parentDone);
}

TEST_F(RoutineFixture, DeactivateEndsRoutinesDisableDoesNot) {
    w->StartRoutine(w->Loop(), "Loop");
    Frames(3);
    int before = w->steps;
    w->enabled = false;
    Frames(3);
    EXPECT_EQ(w->steps, before + 3);
    obj->SetActive(false);
    Frames(3);
    obj->SetActive(true);
    Frames(3);
    // Unchanged through both the inactive and the reactivated frames: activating the object again
    // does not bring the routine back.
    EXPECT_EQ(w->steps, before + 3);
}

TEST_F(RoutineFixture, ErrorEndsOnlyThatRoutineAndRunawayLoopIsStopped) {
    LogCapture log;
    w->StartRoutine(w->Loop(), "Loop");
    w->StartRoutine(w->Throws(), "Throws");
    w->StartRoutine(w->NeverWaits(), "NeverWaits");
    Frames(3);
    EXPECT_TRUE(log.Has(LogLevel::Error, "Waiter.routine Throws on 'W': bad index"));
    EXPECT_TRUE(log.HasSubstring(LogLevel::Error, "Waiter.routine NeverWaits on 'W': routine never waits"));
    // One step when the routine starts and runs to its first wait, then one in each of 3 frames;
    // the two failing routines cost it none.
    EXPECT_EQ(w->steps, 4);
}

TEST_F(RoutineFixture, StopAllAndStartOnInactiveObject) {
    auto h = w->StartRoutine(w->Loop(), "Loop");
    EXPECT_TRUE(h.running());
    w->StopAllRoutines();
    EXPECT_TRUE(h.done());
    obj->SetActive(false);
    LogCapture log;
    EXPECT_FALSE(w->StartRoutine(w->Loop(), "Loop"));
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 1);
}

}  // namespace
