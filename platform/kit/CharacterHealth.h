#pragma once
// An NPC's hit points and what a hit does to its brain (NpcBrain, on the same object).
//
// TakeHit(hit), from a body part (which has scaled the amount and set the part, its body and push)
// or straight on the NPC's own collider:
//   1. already dead (hit points 0 or less): nothing;
//   2. once, before the hit points drop: when the brain is not `damaged`, not a hunter, the hit
//      points before this hit are below 65 % of the initial ones, the hit has a source and is no
//      explosion, the brain turns on the source: the player (unless `ignoreFriendlyFire`) or an NPC
//      of another faction (see NpcBrain.h);
//   3. every hit: `attackedTime` = now; the hit points drop by the hit's amount;
//   4. at 0 or less, death: unregister from the NPC registry (and the spawner), stop the brain's
//      routines and StopForDeath(), put the replacement body in its place, dressed as the victim
//      (CopyFigureLook), pushed along the hit's direction by its push, and destroy the NPC, or
//      deactivate it when there is no replacement, then report the object's name once with
//      MissionHooks::targetKilled.
#include <optional>

#include "platform/engine/Engine.h"
#include "platform/kit/DamageReceiver.h"

namespace kit {

class NpcBrain;

// Dresses a dead body as its victim: the root's scale (the build) and, part by part by name, the
// shapes and colours; pure shapes the victim wore over its parts (a coat, a hat) are added.
void CopyFigureLook(const engine::GameObject& victim, engine::GameObject& body);

class CharacterHealth : public engine::Component, public DamageReceiver {
    LS_COMPONENT(CharacterHealth)
public:
    float hitPoints = 100;
    float initialHitPoints = 0;  // taken from hitPoints when enabled the first time
    // The body left behind (a prefab template); none: the NPC object is deactivated at death.
    engine::Ref<engine::GameObject> deadReplacement;
    // Seconds after which the replacement is removed when it carries no clean-up of its own (0: never).
    float replacementLifetime = 0;
    bool dead = false;
    engine::Ref<engine::GameObject> lastReplacement;  // the body put in place at death
    // The last hit taken, as its body part passed it on: once dead, what killed it.
    std::optional<Hit> lastHit;

    void TakeHit(const Hit& hit) override;

    NpcBrain* Brain() const;

    void OnEnable() override;
    // An NPC's colliders are its body parts: their trigger contacts are the NPC's (escape zones, waypoints).
    bool GathersPartContacts() const override { return true; }
    static void Describe(engine::Describer<CharacterHealth>& d);

private:
    void ReactToHit(NpcBrain& brain, const Hit& hit);
    void Die(engine::Vec3 attackDir, float bodyForce);
};

}  // namespace kit
