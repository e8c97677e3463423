#pragma once
// Small scenes built in code for the combat tests: a stand-in mission controller and NPC brain,
// enemies with body parts, a player with weapons, and helpers to count one-shot sounds.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "combat/CombatSetup.h"
#include "combat/LocationDamage.h"
#include "combat/Manager.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSetup.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/fx/FxSetup.h"
#include "platform/kit/CharacterHealth.h"
#include "platform/kit/KitSetup.h"
#include "platform/kit/MissionHooks.h"
#include "platform/kit/NpcBrain.h"
#include "platform/kit/PlayerController.h"
#include "platform/kit/PlayerInput.h"
#include "platform/kit/PlayerWalker.h"
#include "platform/kit/WeaponBehavior.h"
#include "platform/kit/WeaponInventory.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/RenderSetup.h"
#include "platform/ui/UiSetup.h"

namespace combattest {

using namespace engine;
using namespace physics;

// The mission controller's side: records the calls the combat folder makes.
class StubMission : public Component, public kit::MissionHooks {
    LS_COMPONENT(StubMission)
public:
    // Calls in the order they came. A kill is stored with its name, as in "targetKilled:Guard".
    std::vector<std::string> calls;
    int level = 0;
    // Compares whole entries, so a kill is found by its full text with the name, not by
    // "targetKilled" alone.
    int count(const std::string& c) const { return static_cast<int>(std::count(calls.begin(), calls.end(), c)); }
    void targetKilled(std::string name) override { calls.push_back("targetKilled:" + name); }
    void SetTimeLeft(float) override {}
    void SetHealthFill(float) override {}
    void OnPause() override {}
    void OnChangeSettings() override {}
    void OpenInfoPanel() override {}
    void escapedTarget(std::string) override {}
    void HeadShotFire() override { calls.push_back("HeadShotFire"); }
    void hideGUI() override { calls.push_back("hideGUI"); }
    void showGUI() override { calls.push_back("showGUI"); }
    int levelId() const override { return level; }
    void CompleteObjectives() override { calls.push_back("CompleteObjectives"); }
    std::vector<OpenObjective> OpenObjectives() const override { return {}; }
};

class StubBrain : public Component, public kit::NpcBrain {
    LS_COMPONENT(StubBrain)
public:
    int freezes = 0;
    void SpawnNPC() override {}
    void GoToPosition(Vec3, bool) override {}
    void FreezeForBulletCam() override { ++freezes; }
    static void Describe(Describer<StubBrain>& d) { kit::NpcBrain::DescribeBrain(d); }
};

// Builds a new clip of constant samples on each call; the default half second gives 4000 of them.
// Two clips of the same name are therefore separate objects.
inline audio::AudioClipRef Clip(const std::string& name, float seconds = 0.5f) {
    return std::make_shared<audio::AudioClip>(name, 8000,
                                              std::vector<float>(static_cast<std::size_t>(8000 * seconds), 0.1f));
}

struct CombatFixture : ::testing::Test {
    // Must stay declared before the reference below: members are initialised in declaration order,
    // and the reference binds to what this pointer holds.
    std::unique_ptr<Engine> enginePtr;
    Engine& engine;
    LogCapture log;
    GameObject* gameManager = nullptr;
    StubMission* mission = nullptr;

    // The component types are registered before the first object is created. The game manager
    // comes last, and both makers below point their parts at it. The test framework builds a new
    // fixture for each test, so all of this runs again every time.
    CombatFixture() : enginePtr(std::make_unique<Engine>()), engine(*enginePtr) {
        ui::Register();
        audio::Register();
        render::Register();
        physics::Register();
        kit::Register();
        combat::Register();
        RegisterComponents<StubMission, StubBrain>();
        physics::Install(engine);
        audio::Install(engine, true);
        gameManager = &engine.CreateObject("GameManager");
        mission = gameManager->AddComponent<StubMission>().get();
    }
    void Frames(int n, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i) engine.Frame(dt);
    }
    // Rounds to the nearest whole frame. Half a second at 1/60 is 30 frames, and without the added
    // 0.5 a quotient just under 30 would be cut to 29.
    void Seconds(float s, float dt = 1.0f / 60.0f) { Frames(static_cast<int>(s / dt + 0.5f), dt); }

    struct Enemy {
        GameObject* root = nullptr;
        StubBrain* brain = nullptr;
        kit::CharacterHealth* health = nullptr;
        combat::LocationDamage* head = nullptr;
        combat::LocationDamage* torso = nullptr;
    };
    // An enemy with a head (sphere, tag "Head") and a torso (box), both kinematic body parts.
    Enemy MakeEnemy(const std::string& name, Vec3 position, float hitPoints = 100) {
        Enemy e;
        e.root = &engine.CreateObject(name);
        e.root->transform().SetPosition(position);
        e.brain = e.root->AddComponent<StubBrain>().get();
        e.health = e.root->AddComponent<kit::CharacterHealth>().get();
        e.health->hitPoints = hitPoints;
        // This closes the chain from a body part to the hit points: the part refers to the brain,
        // and the brain refers to the health.
        e.brain->CharacterDamageComponent = e.health->ref<kit::CharacterHealth>();
        // Makes one part under the root at a local offset. The collider is left to the caller
        // because the head and the torso need different shapes.
        auto part = [&](const char* partName, Vec3 local, combat::BodyPart bp) {
            GameObject& o = engine.CreateObject(partName, &e.root->transform());
            o.transform().localPosition = local;
            auto d = o.AddComponent<combat::LocationDamage>();
            d->AIComponent = e.brain->ref<StubBrain>();
            d->bodyPart = bp;
            d->gameManager = gameManager->ref();
            auto rb = o.AddComponent<Rigidbody>();
            // Kinematic, so gravity does not pull the part away from its place on the body.
            rb->isKinematic = true;
            return d.get();
        };
        e.head = part("Head", {0, 1.7f, 0}, combat::BodyPart::Head);
        e.head->gameObject().tag = "Head";
        e.head->gameObject().AddComponent<SphereCollider>()->radius = 0.15f;
        e.torso = part("Torso", {0, 1.1f, 0}, combat::BodyPart::Body);
        // The box spans heights 0.7 to 1.5 and the head sphere 1.55 to 1.85, so the two do not
        // overlap and a level shot at 1.7 meets only the head.
        e.torso->gameObject().AddComponent<BoxCollider>()->size = {0.5f, 0.8f, 0.3f};
        return e;
    }

    // A player with a controller and one weapon in slot 1 (for bullet time and volumes).
    GameObject* player = nullptr;
    kit::WeaponBehavior* gun = nullptr;
    kit::WeaponInventory* weapons = nullptr;
    // Sets the three pointers above, which are null until then; a second call would aim them at
    // the new player.
    GameObject* MakePlayer(Vec3 position = {}) {
        player = &engine.CreateObject("Player");
        player->tag = "Player";
        player->transform().SetPosition(position);
        auto pc = player->AddComponent<kit::PlayerController>();
        player->AddComponent<kit::PlayerInput>()->gameManager = gameManager->ref();
        // Present but switched off, so walking plays no part in these scenes.
        player->AddComponent<kit::PlayerWalker>()->SetEnabled(false);
        GameObject& w = engine.CreateObject("Weapons", &player->transform());
        pc->weaponObj = w.ref();
        weapons = w.AddComponent<kit::WeaponInventory>().get();
        weapons->playerController = pc;
        GameObject& g = engine.CreateObject("Gun", &w.transform());
        gun = g.AddComponent<kit::WeaponBehavior>().get();
        // Index 0 is left empty and the gun sits at index 1, the slot chosen as the first weapon.
        // The two lines have to agree.
        weapons->weaponOrder = {{}, g.ref()};
        weapons->firstWeapon = 1;
        return player;
    }

    // One-shot sounds of `clip` alive now.
    int Playing(const audio::AudioClipRef& clip) {
        int n = 0;
        // Matches on the clip a source holds and does not ask whether it is still sounding.
        for (auto& s : engine.FindObjectsOfType<audio::AudioSource>())
            if (s->clip == clip) ++n;
        return n;
    }
    // Each match overwrites the one before, so the result is the last in the engine's search
    // order. It is -1 when no source holds the clip, which cannot be mistaken for a real volume.
    float VolumeOfLast(const audio::AudioClipRef& clip) {
        float v = -1;
        for (auto& s : engine.FindObjectsOfType<audio::AudioSource>())
            if (s->clip == clip) v = s->volume;
        return v;
    }
};

}  // namespace combattest
