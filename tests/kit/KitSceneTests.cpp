// The headless kit scene: a scripted player shoots the NPC in front of it dead, and the kill report
// reaches the mission controller.
#include "KitTestScene.h"
#include "platform/engine/EngineInternal.h"
#include "platform/kit/WeaponBehavior.h"
#include "platform/physics/PhysicsWorld.h"

using namespace kittest;

namespace {

struct KitScene : ::testing::Test {
    Engine engine{[] {
        Engine::Options o;
        o.assetsDir = LONGSHOT_ASSETS_DIR;
        return o;
    }()};
    void SetUp() override {
        RegisterTestTypes();
        physics::Install(engine);
        engine.scenes.RegisterFile("KitTest", engine.assetsDir + "/scenes/KitTest.json");
    }
};

TEST_F(KitScene, AScriptedPlayerShootsTheNpcDeadAndTheKillIsReported) {
    LogCapture log;
    ASSERT_TRUE(engine::EngineInternal::LoadNow(engine, "KitTest"));
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 0) << (log.lines().empty() ? "" : log.lines().front().text);
    GameObject* npc = engine.Find("Boss 1");
    ASSERT_NE(npc, nullptr);
    GameObject* playerObj = engine.FindPath("Player");
    GameObject* rifleObj = engine.FindPath("Player/CameraRig/MainCamera/Weapons/Rifle");
    ASSERT_TRUE(playerObj && rifleObj);
    auto input = playerObj->GetComponent<kit::PlayerInput>();
    auto rifle = rifleObj->GetComponent<kit::WeaponBehavior>();
    ASSERT_TRUE(input && rifle);

    // One trigger pull every half second, for at most five seconds.
    for (int frame = 0; frame < 300 && !log.Has(LogLevel::Info, "targetKilled Boss 1"); ++frame) {
        if (frame % 30 == 15) input->ScriptedFire();
        engine.Frame(1.0f / 60.0f);
    }
    EXPECT_TRUE(log.Has(LogLevel::Info, "targetKilled Boss 1"));
    EXPECT_EQ(rifle->shotsFired, 3);  // 35 damage a shot on 100 hit points
    EXPECT_EQ(engine.Find("GameManager")->GetComponent<TestMission>()->calls,
              (std::vector<std::string>{"targetKilled:Boss 1"}));
    engine.Frame(1.0f / 60.0f);
    EXPECT_EQ(engine.Find("Boss 1"), nullptr);
    EXPECT_NE(engine.Find("KitTargetBody(Clone)"), nullptr);  // the body left in its place
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
}

}  // namespace
