/*
 * Flies a cutscene camera from its start mark toward an actor 100 m away and checks when it moves,
 * stops and switches itself off. The fixture registers the mission types, lists a single shot and
 * leaves the camera inactive; StartCutscene wakes it, and Run advances the engine in fixed 0.1 s
 * frames.
 */
#include <gtest/gtest.h>

#include "mission/CutsceneManager.h"
#include "mission/MissionSetup.h"
#include "mission/MissionTypes.h"

using namespace engine;
using namespace mission;

namespace {

constexpr float kDt = 0.1f;

struct Flythrough : ::testing::Test {
    Engine e;
    Ref<CutsceneManager> cam;
    void SetUp() override {
        mission::Register();
        GameObject& actor = e.CreateObject("Actor");
        actor.transform().SetPosition({0, 0, 100});
        GameObject& start = e.CreateObject("Start");
        start.transform().SetPosition({0, 0, 0});
        GameObject& c = e.CreateObject("CutsceneCamera");
        cam = c.AddComponent<CutsceneManager>();
        cam->speed = 10;
        cam->scene = {Scenes{actor.ref(), start.ref()}};
        c.SetActive(false);
    }
    void Run(float seconds) {
        // Adding 0.5 rounds to the nearest frame, so a quotient just under 44 for 4.4 s does not
        // lose a frame in the cast.
        for (int i = 0; i < static_cast<int>(seconds / kDt + 0.5f); ++i) e.Frame(kDt);
    }
};

TEST_F(Flythrough, FliesTowardTheActorThenCoastsAndSwitchesOff) {
    cam->StartCutscene(0, 5);
    EXPECT_TRUE(cam->gameObject().activeSelf());
    EXPECT_TRUE(cam->started);
    Run(4.4f);
    EXPECT_TRUE(cam->started);
    const float flown = cam->transform().position().z;
    // 4.4 s at speed 10 gives 44; the tolerance is one and a half frames of flight.
    EXPECT_NEAR(flown, 44, 1.5);
    Run(0.2f);
    EXPECT_FALSE(cam->started);
    const float stopped = cam->transform().position().z;
    Run(0.7f);
    EXPECT_EQ(cam->transform().position().z, stopped);  // coasting: no movement
    EXPECT_TRUE(cam->gameObject().activeSelf());
    Run(0.4f);
    EXPECT_FALSE(cam->gameObject().activeSelf());
}

TEST_F(Flythrough, AShotOutsideTheListFailsBeforeTheFlight) {
    LogCapture log;
    cam->gameObject().SetActive(true);
    // Only index 0 exists. Guard turns the failure into one logged error, and the test goes on.
    e.Guard(*cam, "StartCutscene", [&] { cam->StartCutscene(3, 5); });
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 1);
    EXPECT_FALSE(cam->started);
    Run(1);
    EXPECT_EQ(cam->transform().position().z, 0);
}

}  // namespace
