#pragma once
// What the kit reads and writes on an NPC's brain. The enemy brain (`AI`, game code) derives from
// it next to engine::Component:
//
//   class AI : public engine::Component, public kit::NpcBrain { ... };
//
// The fields below carry the brain's own names, so game code reads `ai.factionNum`,
// `ai.TargetAIComponent` as usual. Who touches what:
//   NpcRegistry::FindClosestTarget   reads factionNum, huntPlayer, heardPlayer, sneakRangeMod,
//                                    eyeHeight; writes target, targetEyeHeight, TargetAIComponent,
//                                    lastVisibleTargetPosition
//   CharacterHealth (reaction)       reads damaged, huntPlayer, ignoreFriendlyFire, factionNum,
//                                    eyeHeight; writes target, targetEyeHeight, TargetAIComponent,
//                                    playerAttacked, damaged, attackedTime
//   CharacterHealth (death)          unregisters from NPCRegistryComponent (and NPCSpawnerComponent
//                                    when spawned), stops every routine of the brain, calls
//                                    StopForDeath(), replaces or deactivates the body
//   NpcAttack::Fire                  reads target, TargetAIComponent, lastVisibleTargetPosition,
//                                    eyeHeight, upVec
//   NpcSpawner                       sets spawned and NPCSpawnerComponent, calls SpawnNPC()
//   LocationDamage (combat)          reads CharacterDamageComponent and whether the brain is
//                                    enabled
//   BulletCamShot (combat)           FreezeForBulletCam() when its bullet launches (the brain sets
//                                    its walk speed to 0, freezes its animated model, stops
//                                    evading, stops and disables its agent, and neither walks its
//                                    path, turns nor shoots until ReleaseFromBulletCam() or death)
// Describe the fields of a derived class with NpcBrain::DescribeBrain(d).
#include "platform/engine/Engine.h"

namespace kit {

class CharacterHealth;
class NpcAttack;
class NpcRegistry;
class NpcSpawner;
class WeaponInventory;

class NpcBrain {
public:
    virtual ~NpcBrain() = default;

    int factionNum = 1;
    bool huntPlayer = false;
    bool ignoreFriendlyFire = false;
    bool playerAttacked = false;
    float attackedTime = -16;
    bool damaged = false;
    bool heardPlayer = false;
    bool playerIsBehind = false;
    bool spawned = false;
    float sneakRangeMod = 0.4f;
    float eyeHeight = 0.4f;
    float attackTime = -16;
    engine::Vec3 upVec = engine::Vec3::up();
    engine::Ref<engine::Transform> target;
    float targetEyeHeight = 0;
    engine::Ref<NpcBrain> TargetAIComponent;
    engine::Vec3 lastVisibleTargetPosition;
    engine::Ref<CharacterHealth> CharacterDamageComponent;
    engine::Ref<NpcAttack> NPCAttackComponent;
    engine::Ref<NpcRegistry> NPCRegistryComponent;
    engine::Ref<NpcSpawner> NPCSpawnerComponent;
    engine::Ref<WeaponInventory> PlayerWeaponsComponent;

    // (Re)starts the behaviour; the spawner calls it on the NPCs it creates.
    virtual void SpawnNPC() = 0;
    // Orders the NPC to a position.
    virtual void GoToPosition(engine::Vec3 position, bool runToPos) = 0;
    // The player's use command on this NPC.
    virtual void CommandNPC() {}
    // Death: stop the navigation agent if enabled, stop the voice, switch off the map marker.
    virtual void StopForDeath() {}
    // The bullet camera holds the NPC still while its bullet flies (see the table above). Missing
    // pieces (no animator, no evasion, no agent) are skipped.
    virtual void FreezeForBulletCam() {}
    virtual void ReleaseFromBulletCam() {}

    // The component this brain is (the derived class is a Component).
    engine::Component& brainComponent() const;
    engine::GameObject& brainObject() const { return brainComponent().gameObject(); }
    // Enabled and on an active object.
    bool brainActive() const;

private:
    // The component this brain is, found once (the registry asks for every NPC on every search).
    // A copy (a clone of the NPC) finds its own.
    struct ComponentCache {
        engine::Component* component = nullptr;
        ComponentCache() = default;
        ComponentCache(const ComponentCache&) {}
        ComponentCache& operator=(const ComponentCache& o) {
            if (this != &o) component = nullptr;  // the assigned brain finds its own again
            return *this;
        }
    };
    mutable ComponentCache cache_;

public:
    template <class C>
    static void DescribeBrain(engine::Describer<C>& d) {
        static_assert(std::is_base_of_v<NpcBrain, C>);
        d.template field<int>("factionNum", &C::factionNum);
        d.template field<bool>("huntPlayer", &C::huntPlayer);
        d.template field<bool>("ignoreFriendlyFire", &C::ignoreFriendlyFire);
        d.template field<bool>("playerAttacked", &C::playerAttacked);
        d.template field<float>("attackedTime", &C::attackedTime);
        d.template field<bool>("damaged", &C::damaged);
        d.template field<bool>("heardPlayer", &C::heardPlayer);
        d.template field<bool>("spawned", &C::spawned);
        d.template field<float>("sneakRangeMod", &C::sneakRangeMod);
        d.template field<float>("eyeHeight", &C::eyeHeight);
        d.template field<engine::Ref<engine::Transform>>("target", &C::target);
        d.template field<float>("targetEyeHeight", &C::targetEyeHeight);
        d.template field<engine::Vec3>("lastVisibleTargetPosition", &C::lastVisibleTargetPosition);
    }
};

}  // namespace kit

// Scene files name an NPC's brain by its object ("AIComponent": "Enemies/Guard 1"): the first
// component there that is an NpcBrain.
template <>
struct engine::Codec<engine::Ref<kit::NpcBrain>> {
    static json Save(const Ref<kit::NpcBrain>& r) { return SaveObjectRef(r ? &r->brainObject() : nullptr); }
    static kit::NpcBrain* BrainOn(const GameObject& o, std::shared_ptr<kit::NpcBrain>* out) {
        for (auto& c : o.components())
            if (auto b = std::dynamic_pointer_cast<kit::NpcBrain>(c)) {
                if (out) *out = b;
                return b.get();
            }
        return nullptr;
    }
    static void Load(Ref<kit::NpcBrain>& r, const json& j, LoadContext& ctx) {
        GameObject* o = ResolveObjectField(j, ctx);
        r.reset();
        if (!o) return;
        std::shared_ptr<kit::NpcBrain> b;
        if (!BrainOn(*o, &b)) throw FieldError("object '" + ObjectPathOf(o) + "' has no NPC brain");
        r = Ref<kit::NpcBrain>(b);
    }
    static void Remap(Ref<kit::NpcBrain>& r, const RefRemap& m) {
        if (!r) return;
        auto it = m.find(&r->brainObject());
        if (it == m.end()) return;
        std::shared_ptr<kit::NpcBrain> b;
        if (BrainOn(*it->second, &b)) r = Ref<kit::NpcBrain>(b);
    }
};
