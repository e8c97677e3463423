/*
 * Walks navigation-mesh agents through small yards frame by frame and checks where they end up,
 * what they report and what they refuse. A test usually loads its yard, adds an agent and runs a
 * frame so that the agent can attach to the mesh, then sets a destination and steps until hasPath
 * turns false, which counts as arrival. Loops are bounded in frames at 60 to the second, so a
 * stuck agent fails the test and does not hang it. Refusals are read from the return value and
 * mostly also from a log capture opened just before the call.
 */
#include <limits>

#include "NavTestScene.h"
#include "platform/engine/EngineInternal.h"

using namespace engine;
using namespace navtest;

namespace {

// Start and goal lie on opposite sides of the wall along z = 0, so the straight line is blocked
// and the agent has to go out past x = 5 or x = -5.
TEST_F(NavFixture, AgentWalksAroundTheWallAndReportsItsPath) {
    LoadYard();
    nav::NavMeshAgent& a = AddAgent("Walker", {0, 0, -5});
    Frames(1);
    ASSERT_TRUE(a.isOnNavMesh());
    ASSERT_TRUE(a.SetDestination({0, 0, 5}));
    EXPECT_TRUE(a.hasPath());
    bool wentRound = false, crossed = false;
    int frames = 0;
    Vec3 last = a.transform().position();
    for (; frames < 60 * 20 && a.hasPath(); ++frames) {
        Frames(1);
        Vec3 p = a.transform().position();
        if (std::fabs(p.x) > 5) wentRound = true;
        // Through the wall: changing side of z = 0 while within its length.
        if ((last.z < 0) != (p.z < 0) && std::fabs(p.x) < 5) crossed = true;
        if (frames == 30) {
            EXPECT_TRUE(a.hasPath()) << "still on its way";
        }
        last = p;
    }
    EXPECT_FALSE(a.hasPath()) << "arrived within 20 s";
    EXPECT_TRUE(wentRound);
    EXPECT_FALSE(crossed);
    Vec3 end = a.transform().position();
    EXPECT_NEAR(end.x, 0, 0.3f);
    EXPECT_NEAR(end.z, 5, 0.3f);
    EXPECT_NEAR(a.remainingDistance(), 0, 1e-6f);
    // The agent may still be braking in the frame where its path ends, so it gets half a second
    // before its speed is checked.
    Frames(30);
    EXPECT_LT(a.velocity().magnitude(), 0.2f) << "comes to rest after arrival";
}

TEST_F(NavFixture, AgentFarFromTheMeshIsNotOnIt) {
    LoadYard();
    struct Case {
        Vec3 at;
        bool on;
    };
    // One point on the ground, one far out to the side, one 30 above and one 20 below. Height
    // counts as much as sideways distance when an agent is placed, while a destination high above
    // the mesh is accepted.
    const Case cases[] = {{{3, 0, -8}, true}, {{80, 0, 80}, false}, {{3, 30, -8}, false}, {{3, -20, -8}, false}};
    for (const Case& c : cases) {
        nav::NavMeshAgent& a = AddAgent("A", c.at);
        Frames(1);
        EXPECT_EQ(a.isOnNavMesh(), c.on) << c.at.x << "," << c.at.y << "," << c.at.z;
        if (!c.on) {
            LogCapture log;
            EXPECT_FALSE(a.SetDestination({0, 0, 5}));
            EXPECT_TRUE(log.HasSubstring(LogLevel::Warning, "not on a navigation mesh"));
            EXPECT_FALSE(a.hasPath());
        }
        // The agent is removed and a frame run before the next case, so no two of them share the
        // yard.
        engine.Destroy(a.gameObject());
        Frames(1);
    }
}

TEST_F(NavFixture, StoppedAndDisabledAgentsHold) {
    // LoadYard reads this flag, so it has to be cleared first.
    withWall = false;
    LoadYard();
    nav::NavMeshAgent& a = AddAgent("A", {0, 0, -10});
    Frames(1);
    ASSERT_TRUE(a.SetDestination({0, 0, 10}));
    Frames(60);
    float z1 = a.transform().position().z;
    // More than two units in the first second, the start from rest included.
    EXPECT_GT(z1, -8.0f);
    a.isStopped = true;
    Frames(60);
    // Taken a second after the stop, once braking is over, so the next second must show no
    // movement at all.
    float z2 = a.transform().position().z;
    Frames(60);
    EXPECT_NEAR(a.transform().position().z, z2, 0.01f) << "a stopped agent brakes and stays";
    EXPECT_TRUE(a.hasPath()) << "and keeps its path";
    // The path was kept, so the agent walks on without a new SetDestination.
    a.isStopped = false;
    Frames(60);
    EXPECT_GT(a.transform().position().z, z2 + 1);
    // Disabled: off the mesh, refuses destinations, stays where it is.
    a.enabled = false;
    // Disabling takes it off the mesh at once, with no frame in between, while enabling it again
    // is given a frame to attach.
    EXPECT_FALSE(a.isOnNavMesh());
    Vec3 held = a.transform().position();
    {
        LogCapture log;
        EXPECT_FALSE(a.SetDestination({5, 0, 5}));
    }
    Frames(30);
    EXPECT_EQ(a.transform().position(), held);
    a.enabled = true;
    Frames(1);
    EXPECT_TRUE(a.isOnNavMesh());
    EXPECT_TRUE(a.SetDestination({5, 0, 5}));
}

TEST_F(NavFixture, NewDestinationOnTheWayReplans) {
    withWall = false;
    LoadYard();
    nav::NavMeshAgent& a = AddAgent("A", {0, 0, 0});
    Frames(1);
    ASSERT_TRUE(a.SetDestination({10, 0, 0}));
    // Gets the agent moving towards positive x, so that the new goal makes it turn back.
    Frames(40);
    EXPECT_GT(a.transform().position().x, 0.5f);
    ASSERT_TRUE(a.SetDestination({-10, 0, 5}));
    for (int i = 0; i < 60 * 10 && a.hasPath(); ++i) Frames(1);
    EXPECT_FALSE(a.hasPath());
    EXPECT_NEAR(a.transform().position().x, -10, 0.3f);
    EXPECT_NEAR(a.transform().position().z, 5, 0.3f);
}

TEST_F(NavFixture, CodeMovesTheAgent) {
    withWall = false;
    LoadYard();
    nav::NavMeshAgent& a = AddAgent("A", {0, 0, 0});
    Frames(2);
    // Writes the transform behind the agent's back. The agent has to take over the new place in
    // the next frame and not pull the object back to where it was.
    a.transform().SetPosition({8, 0, 8});
    Frames(1);
    EXPECT_NEAR(a.transform().position().x, 8, 0.05f);
    EXPECT_NEAR(a.transform().position().z, 8, 0.05f);
    EXPECT_TRUE(a.isOnNavMesh());
    // Unlike the write above, a warp is checked without a frame. One to a point far from the mesh
    // returns false and leaves the agent off the mesh.
    EXPECT_TRUE(a.Warp({-8, 0, 3}));
    EXPECT_NEAR(a.transform().position().x, -8, 0.05f);
    EXPECT_FALSE(a.Warp({90, 0, 90}));
    EXPECT_FALSE(a.isOnNavMesh());
}

TEST_F(NavFixture, NonFiniteSettingsLeaveThePositionFinite) {
    withWall = false;
    LoadYard();
    nav::NavMeshAgent& a = AddAgent("A", {0, 0, 0});
    Frames(1);
    ASSERT_TRUE(a.SetDestination({5, 0, 0}));
    // Set after the destination was accepted, so the bad numbers meet an agent already under way.
    // A NaN that reached the position would stay there, as any sum with NaN is NaN.
    a.speed = std::numeric_limits<float>::quiet_NaN();
    a.radius = std::numeric_limits<float>::infinity();
    Frames(30);
    Vec3 p = a.transform().position();
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
    {
        LogCapture log;
        EXPECT_FALSE(a.SetDestination({std::numeric_limits<float>::quiet_NaN(), 0, 0}));
        EXPECT_TRUE(log.HasSubstring(LogLevel::Error, "the point is not a finite vector"));
    }
    // Only the speed is put right; the radius is still infinite. The agent must still reach x = 5,
    // which also shows that the refused NaN destination did not replace the first one.
    a.speed = 4;
    for (int i = 0; i < 300 && a.hasPath(); ++i) Frames(1);
    EXPECT_NEAR(a.transform().position().x, 5, 0.3f);
}

TEST_F(NavFixture, AgentsKeepApart) {
    withWall = false;
    LoadYard();
    // Two agents walking head-on along the same line pass each other without overlapping.
    nav::NavMeshAgent& a = AddAgent("A", {0, 0, -8});
    nav::NavMeshAgent& b = AddAgent("B", {0, 0, 8});
    Frames(1);
    ASSERT_TRUE(a.SetDestination({0, 0, 8}));
    ASSERT_TRUE(b.SetDestination({0, 0, -8}));
    float closest = 1e9f;
    for (int i = 0; i < 60 * 10; ++i) {
        Frames(1);
        closest = std::min(closest, Vec3::Distance(a.transform().position(), b.transform().position()));
    }
    // Two radii of 0.4 touch at 0.8, so this bound lets them press in by up to 0.2 while passing.
    EXPECT_GT(closest, 0.6f) << "radii 0.4 each";
    EXPECT_NEAR(a.transform().position().z, 8, 0.5f);
    EXPECT_NEAR(b.transform().position().z, -8, 0.5f);
}

TEST_F(NavFixture, AgentsSurviveARebuildAndASceneSwitch) {
    withWall = false;
    LoadYard();
    nav::NavMeshAgent& a = AddAgent("A", {0, 0, 0});
    Frames(1);
    ASSERT_TRUE(a.SetDestination({10, 0, 0}));
    nav::NavGeometry g;
    g.AddBox({0, -0.5f, 0}, {20, 0.5f, 20});
    nav::NavBuildSettings s;
    s.agentRadius = 0.4f;
    // The mesh is replaced while the agent is halfway along a path. After a frame it must be
    // attached again and go on to the destination given before.
    ASSERT_TRUE(world->Build(s, g).ok);
    Frames(1);
    EXPECT_TRUE(a.isOnNavMesh()) << "re-attached to the new mesh";
    for (int i = 0; i < 600 && a.hasPath(); ++i) Frames(1);
    EXPECT_NEAR(a.transform().position().x, 10, 0.3f);
    // A scene without navigation geometry: no mesh, nothing to stand on.
    engine.scenes.Register("Empty", [](Engine& e) { e.CreateObject("Nothing"); });
    ASSERT_TRUE(engine::EngineInternal::LoadNow(engine, "Empty"));
    EXPECT_FALSE(world->hasMesh());
    // Frames without a mesh must run through; the agent of the previous scene is not used any
    // more.
    Frames(2);
}

}  // namespace

namespace {

// A destination off the mesh (high over it, as the player falling from the sky, or just beside
// its edge) is the nearest mesh point; one far from any mesh is still refused.
TEST_F(NavFixture, DestinationOffTheMeshGoesToItsNearestPoint) {
    LoadYard();
    nav::NavMeshAgent& a = AddAgent("Hunter", {3, 0, -8});
    Frames(1);
    ASSERT_TRUE(a.isOnNavMesh());
    struct Case {
        Vec3 target;
        Vec3 expect;
    };
    // The first target is 60 above the ground and drops straight down onto it. The second lies
    // beyond the yard at x = 26 and is drawn in to the mesh's edge near 19.5.
    const Case cases[] = {{{5, 60, -12}, {5, 0, -12}}, {{26, 0, -8}, {19.5f, 0, -8}}};
    for (const Case& c : cases) {
        LogCapture log;
        EXPECT_TRUE(a.SetDestination(c.target)) << c.target.y;
        EXPECT_FALSE(log.HasSubstring(LogLevel::Warning, "no navigation mesh near"));
        EXPECT_NEAR(a.destination().x, c.expect.x, 0.7f);
        EXPECT_NEAR(a.destination().y, c.expect.y, 0.3f);
        EXPECT_NEAR(a.destination().z, c.expect.z, 0.7f);
    }
    LogCapture log;
    EXPECT_FALSE(a.SetDestination({400, 0, 400}));
    EXPECT_TRUE(log.HasSubstring(LogLevel::Warning, "no navigation mesh near"));
}

// Five walls across the yard, open at alternate ends: the way through winds past more corners
// than the crowd looks ahead for. The agent reports the whole way, follows it round every wall
// end without cutting through and passes every corner it reported, and its remaining distance
// counts the whole way.
TEST_F(NavFixture, ALongWindingPathIsFollowedCornerByCornerToTheEnd) {
    const float wallZ[] = {-12, -6, 0, 6, 12};
    engine.scenes.Register("Slalom", [&](Engine& e) {
        e.sceneSettings = settings;
        AddBox(e, "Ground", {0, -0.5f, 0}, {40, 1, 40});
        // Each wall is 28 long on ground reaching from -20 to 20. Even ones are centred at -6 and
        // span -20 to 8, leaving the gap at x > 8; odd ones span -8 to 20, leaving it at x < -8.
        for (int i = 0; i < 5; ++i) AddBox(e, "Wall", {i % 2 ? 6.0f : -6.0f, 1, wallZ[i]}, {28, 2, 0.5f});
    });
    ASSERT_TRUE(engine::EngineInternal::LoadNow(engine, "Slalom"));
    nav::NavMeshAgent& a = AddAgent("Walker", {0, 0, -18});
    Frames(1);
    const Vec3 start = a.transform().position(), goal{0, 0, 18};
    std::vector<Vec3> plan;
    ASSERT_TRUE(world->CalculatePath(start, goal, plan));
    ASSERT_GT(plan.size(), 7u);
    float planLength = 0;
    for (std::size_t i = 1; i < plan.size(); ++i) planLength += Vec3::Distance(plan[i - 1], plan[i]);
    ASSERT_TRUE(a.SetDestination(goal));
    Frames(1);
    // The whole way to the goal, not the few corners the crowd looks ahead for; never shorter than
    // the shortest path (the crowd's corridor may take a slightly longer way round).
    const std::vector<Vec3> reported = a.corners();
    ASSERT_GE(reported.size(), plan.size());
    EXPECT_LT(Vec3::Distance(reported.back(), plan.back()), 0.05f);
    // The half unit allows for the frame already walked.
    EXPECT_GT(a.remainingDistance(), planLength - 0.5f);
    EXPECT_LT(a.remainingDistance(), planLength * 1.25f);
    // The agent may take other corners than the computed path, so from here on it is held to the
    // ones it reported.
    plan = reported;
    std::vector<float> nearest(plan.size(), 1e9f);
    Vec3 last = a.transform().position();
    float lastRemaining = a.remainingDistance();
    int frames = 0;
    for (; frames < 60 * 40 && a.hasPath(); ++frames) {
        Frames(1);
        Vec3 p = a.transform().position();
        for (int w = 0; w < 5; ++w) {
            // Crossing a wall's line only through its open end.
            if ((last.z < wallZ[w]) != (p.z < wallZ[w])) {
                EXPECT_TRUE(w % 2 ? p.x < -8 : p.x > 8) << "through wall " << w << " at x " << p.x;
            }
        }
        for (std::size_t i = 0; i < plan.size(); ++i) nearest[i] = std::min(nearest[i], Vec3::Distance(p, plan[i]));
        // Sampled every half second. The distance left may rise by at most 0.3 between samples; a
        // value counting only the next few corners could jump up when more come into view.
        if (frames % 30 == 29 && a.hasPath()) {
            EXPECT_LT(a.remainingDistance(), lastRemaining + 0.3f) << frames;
            lastRemaining = a.remainingDistance();
        }
        last = p;
    }
    EXPECT_FALSE(a.hasPath()) << "arrived within 40 s";
    EXPECT_LT(Vec3::Distance(a.transform().position(), goal), 0.3f);
    // The start and the goal are left out. The agent rounds the corners in between without
    // touching them, hence the wide limit.
    for (std::size_t i = 1; i + 1 < plan.size(); ++i) EXPECT_LT(nearest[i], 1.5f) << "corner " << i;
}

}  // namespace
