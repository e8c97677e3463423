// Waypoint runs, evasion and escapes.
#include "EnemyTestScene.h"
#include "enemies/EvadeAI.h"
#include "enemies/MyWayPointManager.h"
#include "platform/physics/SphereCollider.h"

namespace enemytest {

// Adds a three-point path and a bare runner to the fixture. These runs need no yard, as the runner
// is moved directly and has no navigation agent.
struct PathTest : EnemyFixture {
    GameObject* path = nullptr;
    std::vector<SphereCollider*> points;
    GameObject& Runner(bool loop) {
        path = &engine.CreateObject("Path");
        for (int i = 0; i < 3; ++i) {
            GameObject& w = engine.CreateObject("W" + std::to_string(i), &path->transform());
            w.tag = "WayPoint";
            w.layer = 2;
            // The points lie 4 units apart along x at height 3, above the runner at the origin, so
            // a test can see the height being levelled.
            w.transform().SetPosition({static_cast<float>(i * 4), 3, 5});
            auto c = w.AddComponent<SphereCollider>();
            c->isTrigger = true;
            points.push_back(c.get());
        }
        GameObject& o = engine.CreateObject("Runner");
        auto m = o.AddComponent<enemies::MyWayPointManager>();
        m->waypoint = path->transform().ref();
        m->walkLoop = loop;
        m->speed = 5;
        o.AddComponent<enemies::EvadeAI>()->evadeType = enemies::EvadeType::followWayPoint;
        // This frame runs the Start methods. The speed of 5 given above reads 10 afterwards.
        Frames(1);
        return o;
    }
    // Finds the current target by identity among the created points. It returns -1 when the target
    // is none of them, which includes no target at all.
    int Heading(GameObject& o) {
        auto m = o.GetComponent<enemies::MyWayPointManager>();
        for (int i = 0; i < 3; ++i)
            if (m->currentTarget.get() == &points[i]->transform()) return i;
        return -1;
    }
};

TEST_F(PathTest, ARunWithoutLoopEndsAtTheLastWaypointAndStopsTheEvasion) {
    GameObject& o = Runner(false);
    auto m = o.GetComponent<enemies::MyWayPointManager>();
    auto evade = o.GetComponent<enemies::EvadeAI>();
    EXPECT_FLOAT_EQ(m->speed, 10);
    evade->evade();
    EXPECT_TRUE(evade->evasion);
    Frames(1);
    // The waypoint comes down to the mover's height; the mover steps 0.1 unit a frame.
    EXPECT_FLOAT_EQ(points[0]->transform().position().y, 0);
    // With speed 10 the step is 0.1 unit a frame, so after one frame the runner has left the
    // origin by exactly one step.
    EXPECT_NEAR(Vec3::Distance(o.transform().position(), {0, 0, 0}), 0.1f, 1e-4f);
    std::vector<int> heading{Heading(o)};
    for (int i = 0; i < 3; ++i) {
        // The entry is reported by hand: the runner has no collider, and at 0.1 unit a frame it
        // would need about 50 frames to cover the 5 units to the first point.
        m->OnTriggerEnter(*points[i]);
        Frames(1);
        heading.push_back(Heading(o));
    }
    // The first entry is the heading before any waypoint was reached. Reaching 0 and 1 moves on to
    // the next point, and reaching 2 leaves no target.
    EXPECT_EQ(heading, (std::vector<int>{0, 1, 2, -1}));
    EXPECT_FALSE(m->isMovingOnPoint);
    EXPECT_FALSE(evade->evasion);
}

TEST_F(PathTest, ALoopingRunHeadsForTheFirstWaypointAgain) {
    GameObject& o = Runner(true);
    auto m = o.GetComponent<enemies::MyWayPointManager>();
    m->startMovingOnWayPoint();
    Frames(1);
    // No frame runs between the entries, so the wrap from the last point to the first happens
    // within OnTriggerEnter itself.
    for (int i = 0; i < 3; ++i) m->OnTriggerEnter(*points[i]);
    EXPECT_EQ(Heading(o), 0);
    EXPECT_TRUE(m->isMovingOnPoint);
}

TEST_F(PathTest, APathWithoutWaypointsStartsNothing) {
    GameObject& o = engine.CreateObject("Runner");
    auto m = o.AddComponent<enemies::MyWayPointManager>();
    m->waypoint = engine.CreateObject("Empty").transform().ref();
    // The capture has to exist before the call whose log line it checks.
    LogCapture log;
    m->startMovingOnWayPoint();
    EXPECT_TRUE(log.Has(LogLevel::Info, "Please assign a waypoint"));
    EXPECT_FALSE(m->currentTarget);
}

TEST_F(PathTest, FleeingToAPointMovesHalfAUnitAFrameAtSpeed50AndStopsTwoShortHeldByAPause) {
    LoadYard();
    GameObject& point = engine.CreateObject("FleePoint");
    point.transform().SetPosition({0, 0.9f, 10});
    auto& ai = AddEnemy("Runner", {0, 0.9f, 0}, [](enemies::AI& a) { a.standWatch = true; });
    auto evade = ai.gameObject().AddComponent<enemies::EvadeAI>();
    evade->followPoint = point.transform().ref();
    evade->speed = 50;
    Frames(1);
    evade->evade();
    // The navigation agent is switched off as soon as the flight starts, since the evasion moves
    // the transform itself.
    EXPECT_FALSE(ai.agent->isEnabled());
    Frames(4);
    // Four frames of 0.5 unit bring the runner from z = 0 to 2.
    EXPECT_NEAR(ai.transform().position().z, 2.0f, 1e-3f);
    engine.time.Pause();
    Frames(10);
    EXPECT_NEAR(ai.transform().position().z, 2.0f, 1e-3f);
    engine.time.Resume();
    // Sixty frames could cover 30 units, far more than the 8 left at this point, so it is the
    // distance check that ends the run.
    Frames(60);
    // It steps while more than 2 units away, so it halts within one step of that line.
    float left = Vec3::Distance(ai.transform().position(), point.transform().position());
    // At z = 8 exactly 2 units remain, and rounding decides whether one more half-unit step is
    // taken. Both outcomes fit the bounds.
    EXPECT_GT(left, 1.5f);
    EXPECT_LE(left, 2.0f + 1e-3f);
    Vec3 at = ai.transform().position();
    Frames(30);
    EXPECT_EQ(ai.transform().position(), at);
}

TEST_F(PathTest, AnyEntryIntoAnEscapedZoneIsReportedButNotByTheDead) {
    LoadYard();
    GameObject& zone = engine.CreateObject("Exit");
    zone.tag = "Escaped";
    auto trigger = zone.AddComponent<SphereCollider>();
    trigger->isTrigger = true;
    auto& ai = AddEnemy("Courier", {0, 0.9f, 0}, [](enemies::AI& a) { a.standWatch = true; });
    auto evade = ai.gameObject().AddComponent<enemies::EvadeAI>();
    Frames(1);
    evade->OnTriggerEnter(*trigger);  // not fleeing: reported all the same
    EXPECT_EQ(Mission().calls, (std::vector<std::string>{"escapedTarget:Courier"}));
    // With no hit points left the same entry must add nothing, so the record keeps its single
    // call.
    ai.GetComponent<kit::CharacterHealth>()->hitPoints = 0;
    Frames(1);
    evade->OnTriggerEnter(*trigger);
    EXPECT_EQ(Mission().calls.size(), 1u);
}

}  // namespace enemytest
