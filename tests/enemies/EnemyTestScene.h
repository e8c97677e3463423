/*
 * Gives each test a fresh engine and the steps to fill it. The constructor registers components
 * and installs physics and navigation, LoadYard loads the ground and adds the mission, registry
 * and player, and AddEnemy then puts enemies on the finished mesh. Time moves when a test calls
 * Frames or Seconds, so between those calls it can set fields and check results at a known moment.
 * The raw pointers to the player, its parts and the mission stay null until LoadYard has run.
 */
#pragma once
// A flat 60 x 60 m yard with a navigation mesh, a player (walker with a capsule, a lean point and a
// weapon), the "NPC Manager" and a recording mission controller; enemies are built in code like
// the prefab (agent, animator, health, NPC attack, AI; a body collider on a child). Fixed frame
// time of 1/60 s and a fixed seed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "enemies/AI.h"
#include "enemies/EnemiesSetup.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSetup.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineInternal.h"
#include "platform/kit/CharacterHealth.h"
#include "platform/kit/KitSetup.h"
#include "platform/kit/MissionHooks.h"
#include "platform/kit/NpcAttack.h"
#include "platform/kit/NpcRegistry.h"
#include "platform/kit/PlayerController.h"
#include "platform/kit/PlayerWalker.h"
#include "platform/kit/WeaponBehavior.h"
#include "platform/kit/WeaponInventory.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavWorld.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsWorld.h"

namespace enemytest {

using namespace engine;
using namespace physics;

// Logs the kill, escape and time hooks in call order, the first two with the name they were given,
// as in "escapedTarget:Courier". Tests compare the whole list, so a repeated report shows up as
// well as a lacking one.
class RecordingMission : public Component, public kit::MissionHooks {
    LS_COMPONENT(RecordingMission)
public:
    std::vector<std::string> calls;
    void targetKilled(std::string n) override { calls.push_back("targetKilled:" + n); }
    void SetTimeLeft(float) override { calls.push_back("SetTimeLeft"); }
    void SetHealthFill(float) override {}
    void OnPause() override {}
    void OnChangeSettings() override {}
    void OpenInfoPanel() override {}
    void escapedTarget(std::string n) override { calls.push_back("escapedTarget:" + n); }
    void HeadShotFire() override {}
    void hideGUI() override {}
    void showGUI() override {}
    int levelId() const override { return 0; }
    void CompleteObjectives() override {}
    std::vector<OpenObjective> OpenObjectives() const override { return {}; }
};

struct EnemyFixture : ::testing::Test {
    // The lambda is called on the spot, so the seed is already in the options when the engine is
    // constructed.
    Engine engine{[] {
        Engine::Options o;
        o.seed = 7;
        return o;
    }()};
    GameObject* player = nullptr;
    kit::PlayerWalker* walker = nullptr;
    kit::WeaponBehavior* weapon = nullptr;
    GameObject* mission = nullptr;

    EnemyFixture() {
        // The test framework builds a new fixture for each test, so these registrations repeat
        // within one process and have to tolerate that.
        kit::Register();
        audio::Register();
        enemies::Register();
        RegisterComponents<RecordingMission>();
        physics::Install(engine);
        nav::Install(engine);
    }

    static GameObject& AddBox(Engine& e, const char* name, Vec3 center, Vec3 size, bool nav = true) {
        GameObject& o = e.CreateObject(name);
        o.transform().localPosition = center;
        auto b = o.AddComponent<BoxCollider>();
        b->size = size;
        b->navigationStatic = nav;
        return o;
    }

    // Builds the yard (and `extra` objects) as a loaded scene, so the mesh exists before the NPCs.
    void LoadYard(std::function<void(Engine&)> extra = {}) {
        // The loader takes its own copy of `extra`, as it can stay registered after this function
        // has returned.
        engine.scenes.Register("Yard", [extra](Engine& e) {
            e.sceneSettings =
                json{{"navigation", {{"agentRadius", 0.4}, {"agentHeight", 1.8}, {"agentMaxClimb", 0.4}}}};
            // Centred at y -0.5 and 1 high, the box has its top at y 0; it reaches 30 units from
            // the origin along x and z.
            AddBox(e, "Ground", {0, -0.5f, 0}, {60, 1, 60});
            if (extra) extra(e);
        });
        // A failed ASSERT returns from LoadYard alone, so the calling test goes on with the player
        // and mission unset.
        ASSERT_TRUE(EngineInternal::LoadNow(engine, "Yard"));
        ASSERT_TRUE(nav::NavWorld::Current()->hasMesh());
        mission = &engine.CreateObject("GameManager");
        mission->AddComponent<RecordingMission>();
        engine.CreateObject("NPC Manager").AddComponent<kit::NpcRegistry>();
        AddPlayer({0, 1, 20});
    }

    void AddPlayer(Vec3 at) {
        player = &engine.CreateObject("Player");
        player->tag = "Player";
        player->layer = 8;  // off the sight mask: the sight ray hits nothing on a clear line
        player->transform().localPosition = at;
        auto cap = player->AddComponent<CapsuleCollider>();
        cap->height = 2;
        cap->radius = 0.4f;
        GameObject& lean = engine.CreateObject("Lean", &player->transform());
        auto pc = player->AddComponent<kit::PlayerController>();
        auto w = player->AddComponent<kit::PlayerWalker>();
        w->capsule = cap;
        w->leanObj = lean.ref();
        w->SetEnabled(false);  // stands where the test puts it
        walker = w.get();
        GameObject& weapons = engine.CreateObject("Weapons", &player->transform());
        auto inv = weapons.AddComponent<kit::WeaponInventory>();
        GameObject& gun = engine.CreateObject("Gun", &weapons.transform());
        auto wb = gun.AddComponent<kit::WeaponBehavior>();
        weapon = wb.get();
        // Slot 0 stays empty, so firstWeapon 1 picks the gun.
        inv->weaponOrder = {Ref<GameObject>(), gun.ref()};
        inv->firstWeapon = 1;
        inv->playerController = pc;
        Frames(2);
    }

    // An enemy as the prefab builds it; `setup` runs on the AI before the object is enabled.
    enemies::AI& AddEnemy(const std::string& name, Vec3 at, std::function<void(enemies::AI&)> setup = {},
                          float yaw = 0) {
        GameObject& o = engine.CreateObject(name);
        // Stays inactive while the parts go on, so that nothing is enabled on an enemy still
        // lacking its body or the values from `setup`.
        o.SetActive(false);
        o.transform().localPosition = at;
        o.transform().localRotation = Quat::Euler(0, yaw, 0);
        auto agent = o.AddComponent<nav::NavMeshAgent>();
        agent->radius = 0.35f;
        // Matches the y of 0.9 at which the tests place enemies: the pivot rides that far above
        // the ground at 0.
        agent->baseOffset = 0.9f;
        auto a = o.AddComponent<anim::Animator>();
        // No transitions are listed, so the AnimState number does not pick a state by itself;
        // tests read the parameter instead.
        a->states = {{"idle", 1, true, false},
                     {"walk", 1, true, false},
                     {"run", 1, true, false},
                     {"attack", 0.5f, false, false}};
        o.AddComponent<kit::CharacterHealth>();
        auto attack = o.AddComponent<kit::NpcAttack>();
        attack->burstShots = 1;
        attack->damage = 1;
        auto ai = o.AddComponent<enemies::AI>();
        ai->factionNum = 2;
        ai->eyeHeight = 0.7f;
        GameObject& body = engine.CreateObject("Torso", &o.transform());
        body.tag = "Flesh";
        // Around a pivot at 0.9 the box spans 0.1 to 1.7 above the ground.
        body.AddComponent<BoxCollider>()->size = {0.5f, 1.6f, 0.3f};
        if (setup) setup(*ai);
        o.SetActive(true);
        // No frame has run yet; a test that needs the first update calls Frames itself.
        return *ai;
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(1.0f / 60.0f);
    }
    // Adding 0.5 rounds to the nearest frame: 2.1f * 60 can fall just below 126, and plain
    // truncation would then give 125.
    void Seconds(float s) { Frames(static_cast<int>(s * 60 + 0.5f)); }
    float Now() const { return engine.time.time(); }
    RecordingMission& Mission() { return *mission->GetComponent<RecordingMission>(); }
};

}  // namespace enemytest
