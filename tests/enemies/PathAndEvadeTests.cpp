// Waypoint runs, evasion and escapes.
#include "EnemyTestScene.h"
#include "enemies/AlarmEvents.h"
#include "enemies/EvadeAI.h"
#include "enemies/MyWayPointManager.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/SphereCollider.h"

namespace enemytest {

// Builds a path of three waypoints and a bare runner, without yard or mesh. The runner has no
// collider, so no contact arises by itself and the tests call OnTriggerEnter by hand, passing the
// waypoints from `points` in path order.
struct PathTest : EnemyFixture {
    GameObject* path = nullptr;
    std::vector<SphereCollider*> points;
    GameObject& Runner(bool loop) {
        path = &engine.CreateObject("Path");
        for (int i = 0; i < 3; ++i) {
            GameObject& w = engine.CreateObject("W" + std::to_string(i), &path->transform());
            w.tag = "WayPoint";
            w.layer = 2;
            // The points stand at x 0, 4 and 8, all at height 3 while the runner is at 0, so a
            // test can see a waypoint being brought down.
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
        Frames(1);
        return o;
    }
    // Gives the index of the waypoint the runner is heading for, or -1 when it has no target or
    // one outside `points`.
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
    // Runner set 5; the frame it ran has made that 10, which at 0.1 unit a frame is a hundredth of
    // the speed per step.
    EXPECT_FLOAT_EQ(m->speed, 10);
    evade->evade();
    EXPECT_TRUE(evade->evasion);
    Frames(1);
    // The waypoint comes down to the mover's height; the mover steps 0.1 unit a frame.
    EXPECT_FLOAT_EQ(points[0]->transform().position().y, 0);
    EXPECT_NEAR(Vec3::Distance(o.transform().position(), {0, 0, 0}), 0.1f, 1e-4f);
    // Starts with the target before any touch, here 0. The touches then give 1, 2 and, after the
    // last waypoint, no target, which Heading returns as -1.
    std::vector<int> heading{Heading(o)};
    for (int i = 0; i < 3; ++i) {
        m->OnTriggerEnter(*points[i]);
        Frames(1);
        heading.push_back(Heading(o));
    }
    EXPECT_EQ(heading, (std::vector<int>{0, 1, 2, -1}));
    EXPECT_FALSE(m->isMovingOnPoint);
    // The end of the run has to reach EvadeAI too, or it would still count as evading with nowhere
    // to go.
    EXPECT_FALSE(evade->evasion);
}

TEST_F(PathTest, ALoopingRunHeadsForTheFirstWaypointAgain) {
    GameObject& o = Runner(true);
    auto m = o.GetComponent<enemies::MyWayPointManager>();
    m->startMovingOnWayPoint();
    Frames(1);
    // The third touch wraps round to index 0 instead of clearing the target, and the runner keeps
    // moving.
    for (int i = 0; i < 3; ++i) m->OnTriggerEnter(*points[i]);
    EXPECT_EQ(Heading(o), 0);
    EXPECT_TRUE(m->isMovingOnPoint);
}

TEST_F(PathTest, APathWithoutWaypointsStartsNothing) {
    GameObject& o = engine.CreateObject("Runner");
    auto m = o.AddComponent<enemies::MyWayPointManager>();
    // The path reference itself is set; what it lacks is a child to use as a waypoint.
    m->waypoint = engine.CreateObject("Empty").transform().ref();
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
    // The agent is off during the flight, so the steps below come from EvadeAI and not from
    // navigation.
    EXPECT_FALSE(ai.agent->isEnabled());
    // Four steps of 0.5 bring him from z 0 to 2.
    Frames(4);
    EXPECT_NEAR(ai.transform().position().z, 2.0f, 1e-3f);
    engine.time.Pause();
    Frames(10);
    EXPECT_NEAR(ai.transform().position().z, 2.0f, 1e-3f);
    engine.time.Resume();
    // From z 2 he needs 12 steps to reach z 8, two units short, so 60 frames leave plenty.
    // Rounding may keep the distance a hair above 2 and cost one more step, hence the range from
    // 1.5 to 2.
    Frames(60);
    // It steps while more than 2 units away, so it halts within one step of that line.
    float left = Vec3::Distance(ai.transform().position(), point.transform().position());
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
    ai.GetComponent<kit::CharacterHealth>()->hitPoints = 0;
    Frames(1);
    evade->OnTriggerEnter(*trigger);
    // The list still holds the first report, so a size of 1 means the second entry added nothing.
    EXPECT_EQ(Mission().calls.size(), 1u);
}

// The whole flight through real trigger contacts: the alarm (a shot heard) sends the target along
// his path, his body parts touch each waypoint in turn, he runs in the running pose all the way,
// and the escape zone over the last waypoint reports him once.
TEST_F(PathTest, AShotHeardSendsTheTargetRunningAlongHisPathIntoTheEscapeZone) {
    LoadYard();
    path = &engine.CreateObject("Path");
    const Vec3 at[] = {{0, 0, -6}, {6, 0, -10}, {6, 0, -18}};
    for (int i = 0; i < 3; ++i) {
        GameObject& w = engine.CreateObject("WP" + std::to_string(i), &path->transform());
        w.tag = "WayPoint";
        w.layer = 2;
        w.transform().SetPosition(at[i]);
        auto box = w.AddComponent<BoxCollider>();
        // With its centre at 1.5 the box stands on the ground and reaches up to 3, so it meets the
        // torso at 0.1 to 1.7.
        box->size = {2.5f, 3, 2.5f};
        box->center = {0, 1.5f, 0};
        box->isTrigger = true;
    }
    // Covers z -20 to -14. Coming from z -10 he enters it before the last waypoint's box, which
    // begins at -16.75, so the escape is reported while he is still running.
    GameObject& boat = AddBox(engine, "Boat", {6, 1, -17}, {6, 3, 6}, false);  // over the last waypoint
    boat.tag = "Escaped";
    boat.layer = 2;
    boat.GetComponent<BoxCollider>()->isTrigger = true;
    auto& ai = AddEnemy("Leader", {0, 0.9f, 0}, [](enemies::AI& a) { a.standWatch = true; });
    GameObject& leader = ai.gameObject();
    auto run = leader.AddComponent<enemies::MyWayPointManager>();
    run->waypoint = path->transform().ref();
    run->speed = 9;
    auto evade = leader.AddComponent<enemies::EvadeAI>();
    evade->evadeType = enemies::EvadeType::followWayPoint;
    auto alarm = leader.AddComponent<enemies::AlarmEvents>();
    alarm->watched = {leader.ref()};
    // The binding finds its target by text: the component name and the operation name must match
    // what is registered for EvadeAI.
    engine::OpBinding flee;
    flee.target = leader.ref();
    flee.component = "EvadeAI";
    flee.op = "evade";
    alarm->triggerEvents = {flee};
    Seconds(2);
    EXPECT_FALSE(evade->evasion);  // quiet: he stays
    // Stamping the time is enough to count as a shot; no bullet flies. The two frames give the
    // alarm time to notice it and call evade.
    weapon->lastShotTime = Now();  // the player fires, 20 m off
    Frames(2);
    ASSERT_TRUE(evade->evasion);
    EXPECT_TRUE(alarm->raised);
    EXPECT_FALSE(leader.GetComponent<nav::NavMeshAgent>()->isEnabled());
    auto animator = leader.GetComponent<anim::Animator>();
    std::vector<int> heading;
    bool ranAllTheWay = true;
    // At most 1800 frames, or 30 s, so a runner who gets stuck fails the checks below instead of
    // hanging the test.
    for (int f = 0; f < 60 * 30 && evade->evasion; ++f) {
        Frames(1);
        // Notes a number when it changes, so the list shows the order of waypoints and not the
        // frames spent on each. The closing 0 is the number being reset at the end of the run.
        if (heading.empty() || heading.back() != run->waypointNum) heading.push_back(run->waypointNum);
        // Evasion is asked again because the frame just run may have ended it, and the pose may
        // then change.
        if (evade->evasion && animator->GetInteger("AnimState") != 2) ranAllTheWay = false;
    }
    EXPECT_EQ(heading, (std::vector<int>{0, 1, 2, 0}));  // the run ends at the last waypoint
    EXPECT_TRUE(ranAllTheWay);
    EXPECT_FALSE(evade->evasion);
    EXPECT_TRUE(leader.GetComponent<nav::NavMeshAgent>()->isEnabled());
    // He stops on touching the waypoint's box, whose side is 1.25 from its centre, so he ends near
    // the point and not on it.
    EXPECT_LT(Vec3::Distance(leader.transform().position(), {6, 0.9f, -18}), 2.5f);
    EXPECT_EQ(Mission().calls, (std::vector<std::string>{"escapedTarget:Leader"}));
}

// A casualty among the people below a watched object raises the alarm as a shot heard does.
TEST_F(PathTest, TheFirstCasualtyRaisesTheAlarmWhereTheShotIsNotHeard) {
    LoadYard();
    auto& guard = AddEnemy("Bodyguard", {4, 0.9f, 0}, [](enemies::AI& a) { a.standWatch = true; });
    GameObject& group = engine.CreateObject("Group");
    guard.transform().SetParent(&group.transform());
    GameObject& post = engine.CreateObject("Post");
    auto alarm = post.AddComponent<enemies::AlarmEvents>();
    // The group has no health of its own; the guard counts because he is its child.
    alarm->watched = {group.ref()};
    alarm->hearingRange = 0;  // deaf: only the casualty counts
    Seconds(1);
    EXPECT_FALSE(alarm->raised);
    // A fresh shot must change nothing at range 0, which shows that the alarm further down comes
    // from the wound.
    weapon->lastShotTime = Now();
    Frames(2);
    EXPECT_FALSE(alarm->raised);
    // 60 points leave him alive, so an injury is enough and no death is needed.
    guard.GetComponent<kit::CharacterHealth>()->hitPoints = 60;
    Frames(1);
    EXPECT_TRUE(alarm->raised);
}

}  // namespace enemytest
