#pragma once
// Small stand-ins for the game classes the kit talks to, and a fixture that builds a player, the
// "NPC Manager" and the "GameManager" in code.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/kit/CharacterHealth.h"
#include "platform/kit/KitSetup.h"
#include "platform/kit/MissionHooks.h"
#include "platform/kit/NpcAttack.h"
#include "platform/kit/NpcBrain.h"
#include "platform/kit/NpcRegistry.h"
#include "platform/kit/PlayerController.h"
#include "platform/kit/PlayerInput.h"
#include "platform/kit/PlayerWalker.h"
#include "tests/common/FrameStepping.h"

namespace kittest {

using namespace engine;
using namespace physics;

// The mission controller's side of the hooks: records every call in order.
class TestMission : public Component, public kit::MissionHooks {
    LS_COMPONENT(TestMission)
public:
    std::vector<std::string> calls;
    float timeLeft = 200;
    float healthFill = 1;
    engine::Ref<kit::PlayerInput> raiseOnPause;  // OnPause raises `paused` again, as the real one does
    void targetKilled(std::string name) override {
        calls.push_back("targetKilled:" + name);
        engine::Log("targetKilled " + name);
    }
    void SetTimeLeft(float s) override {
        timeLeft = s;
        calls.push_back("SetTimeLeft");
    }
    void SetHealthFill(float f) override { healthFill = f; }
    void OnPause() override {
        calls.push_back("OnPause");
        if (raiseOnPause) raiseOnPause->paused = true;
    }
    void OnChangeSettings() override { calls.push_back("OnChangeSettings"); }
    void OpenInfoPanel() override { calls.push_back("OpenInfoPanel"); }
    void escapedTarget(std::string name) override { calls.push_back("escapedTarget:" + name); }
    void HeadShotFire() override { calls.push_back("HeadShotFire"); }
    void hideGUI() override { calls.push_back("hideGUI"); }
    void showGUI() override { calls.push_back("showGUI"); }
    int levelId() const override { return 0; }
    void CompleteObjectives() override { calls.push_back("CompleteObjectives"); }
    std::vector<OpenObjective> OpenObjectives() const override { return {}; }
};

// A minimal NPC brain: counts what the kit asks of it and runs one routine while alive.
class TestBrain : public Component, public kit::NpcBrain {
    LS_COMPONENT(TestBrain)
public:
    int spawnCalls = 0, deathStops = 0, thinkSteps = 0;
    void SpawnNPC() override { ++spawnCalls; }
    void GoToPosition(Vec3, bool) override {}
    void StopForDeath() override { ++deathStops; }
    void Start() override {
        if (auto r = kit::NpcRegistry::Find()) {
            NPCRegistryComponent = r;
            r->Register(*this);
        }
        StartRoutine(Think(), "Think");
    }
    Routine Think() {
        for (;;) {
            ++thinkSteps;
            co_await NextFrame();
        }
    }
    static void Describe(Describer<TestBrain>& d) {
        kit::NpcBrain::DescribeBrain(d);
        d.field("thinkSteps", &TestBrain::thinkSteps);
    }
};

inline void RegisterTestTypes() {
    kit::Register();
    RegisterComponents<TestMission, TestBrain>();
}

struct KitFixture : testsupport::EngineFixture {
    GameObject* player = nullptr;
    GameObject* gameManager = nullptr;
    GameObject* npcManager = nullptr;

    KitFixture() { RegisterTestTypes(); }

    TestMission& Mission() { return *gameManager->GetComponent<TestMission>(); }
    kit::NpcRegistry& Registry() { return *npcManager->GetComponent<kit::NpcRegistry>(); }
    kit::PlayerController& Controller() { return *player->GetComponent<kit::PlayerController>(); }
    kit::PlayerInput& Input() { return *player->GetComponent<kit::PlayerInput>(); }
    kit::PlayerWalker& Walker() { return *player->GetComponent<kit::PlayerWalker>(); }

    // GameManager with the test mission, NPC Manager with the registry, and a player whose walker
    // stands still: enough for the NPC-side and pause tests.
    void BuildBasics() {
        gameManager = &engine.CreateObject("GameManager");
        gameManager->AddComponent<TestMission>();
        npcManager = &engine.CreateObject("NPC Manager");
        npcManager->AddComponent<kit::NpcRegistry>();
        player = &engine.CreateObject("Player");
        player->tag = "Player";
        player->AddComponent<kit::PlayerController>();
        auto in = player->AddComponent<kit::PlayerInput>();
        in->gameManager = gameManager->ref();
        // Stands still: these tests need its stance and capsule, not its movement.
        player->AddComponent<kit::PlayerWalker>()->SetEnabled(false);
    }

    TestBrain& AddNpc(const std::string& name, Vec3 position, int faction) {
        GameObject& o = engine.CreateObject(name);
        o.transform().SetPosition(position);
        auto b = o.AddComponent<TestBrain>();
        b->factionNum = faction;
        o.AddComponent<kit::CharacterHealth>();
        return *b;
    }
};

}  // namespace kittest
