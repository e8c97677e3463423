/*
 * Writes small JSON scenes to disk, registers each under a scene name and loads it through the
 * scene manager, then checks what came up. One test follows an agent round a wall to its goal. The
 * other uses a probe component to see what an agent can do while its scene is still being enabled.
 * Both rely on the fixture having installed physics and navigation before the load, since the
 * colliders in the file shape the mesh the agents walk on.
 */
#include <cstdio>

#include "NavTestScene.h"
#include "platform/engine/EngineInternal.h"

using namespace engine;
using namespace navtest;

namespace {

// A scene file sets the navigation settings, marks colliders for the mesh and configures an agent.
TEST_F(NavFixture, SceneFileDrivesTheBuildAndTheAgent) {
    // The wall covers x from -6 to 6 and z from -0.25 to 0.25, so the straight line from the guard
    // at z = -6 to a goal at z = 6 is blocked.
    const char* text = R"({
      "scene": "NavFile",
      "settings": { "navigation": { "agentRadius": 0.6, "agentHeight": 1.7, "agentMaxClimb": 0.3 } },
      "objects": [
        { "name": "Ground", "position": [0, -0.5, 0],
          "components": [ { "type": "BoxCollider", "fields": { "size": [30, 1, 30], "navigationStatic": true } } ] },
        { "name": "Wall", "position": [0, 1, 0],
          "components": [ { "type": "BoxCollider", "fields": { "size": [12, 2, 0.5], "navigationStatic": true } } ] },
        { "name": "Guard", "position": [0, 0, -6],
          "components": [ { "type": "NavMeshAgent", "fields": { "speed": 6, "radius": 0.6, "stoppingDistance": 0.5 } } ] }
      ] })";
    std::string path = std::string(LONGSHOT_BIN_DIR) + "/nav_scene_file.json";
    FILE* f = std::fopen(path.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs(text, f);
    // Closing flushes the buffered text, so it has to come before the load that reads the file.
    std::fclose(f);
    engine.scenes.RegisterFile("NavFile", path);
    LogCapture log;
    ASSERT_TRUE(engine::EngineInternal::LoadNow(engine, "NavFile"));
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
    ASSERT_TRUE(world->hasMesh());
    // 0.6 and 1.7 differ from the 0.4 and 1.8 in the fixture's own settings, so a match shows the
    // file's values were used.
    EXPECT_FLOAT_EQ(world->settings().agentRadius, 0.6f);
    EXPECT_FLOAT_EQ(world->settings().agentHeight, 1.7f);
    GameObject* guard = engine.FindPath("Guard");
    ASSERT_NE(guard, nullptr);
    auto agent = guard->GetComponent<nav::NavMeshAgent>();
    ASSERT_TRUE(agent);
    EXPECT_FLOAT_EQ(agent->speed, 6);
    Frames(1);
    ASSERT_TRUE(agent->SetDestination({0, 0, 6}));
    // Gives up after 900 frames, so an agent that never arrives fails the next check instead of
    // hanging the test.
    for (int i = 0; i < 60 * 15 && agent->hasPath(); ++i) Frames(1);
    EXPECT_FALSE(agent->hasPath());
    // Stops within its stopping distance of the goal, on the far side of the wall.
    Vec3 p = guard->transform().position();
    EXPECT_GT(p.z, 0.5f);
    EXPECT_LE(Vec3::Distance(Vec3{p.x, 0, p.z}, Vec3{0, 0, 6}), 0.5f + 0.1f);
    std::remove(path.c_str());
}

// An NPC-like behaviour: in its OnEnable it asks its agent whether it stands on the mesh and sends
// it somewhere, as an enemy brain does when its scene starts.
class Sentry : public Component {
    LS_COMPONENT(Sentry)
public:
    // Both flags start false, so an OnEnable that never runs fails the test as well.
    bool onMeshAtEnable = false;
    bool destinationTaken = false;
    void OnEnable() override {
        auto agent = gameObject().GetComponent<nav::NavMeshAgent>();
        onMeshAtEnable = agent && agent->isOnNavMesh();
        destinationTaken = agent && agent->SetDestination({5, 0, 5});
    }
};

TEST_F(NavFixture, AnAgentActiveInASceneFileIsOnTheMeshInItsOnEnable) {
    // The scene file names this component by its type string, so it must be registered before the
    // load.
    RegisterComponents<Sentry>();
    const char* text = R"({
      "scene": "Post",
      "objects": [
        { "name": "Ground", "position": [0, -0.5, 0],
          "components": [ { "type": "BoxCollider", "fields": { "size": [20, 1, 20], "navigationStatic": true } } ] },
        { "name": "Guard", "position": [-4, 0, -4],
          "components": [ { "type": "NavMeshAgent", "fields": { "radius": 0.4 } }, { "type": "Sentry" } ] }
      ] })";
    std::string path = std::string(LONGSHOT_BIN_DIR) + "/nav_sentry_scene.json";
    FILE* f = std::fopen(path.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs(text, f);
    std::fclose(f);
    engine.scenes.RegisterFile("Post", path);
    ASSERT_TRUE(engine::EngineInternal::LoadNow(engine, "Post"));
    auto sentry = engine.FindPath("Guard")->GetComponent<Sentry>();
    ASSERT_TRUE(sentry);
    // No frame is stepped after the load: both answers were recorded inside OnEnable, so the mesh
    // had to exist by then.
    EXPECT_TRUE(sentry->onMeshAtEnable);
    EXPECT_TRUE(sentry->destinationTaken);
}

}  // namespace
