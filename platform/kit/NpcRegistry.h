#pragma once
// The list of live NPCs (on the scene object "NPC Manager") and the closest-target search.
//
// FindClosestTarget(npcObject, ai, position, range R, faction F):
//   1. player range = R, × sneakRangeMod when the player crouches, × sneakRangeMod × 0.75 when
//      prone, not reduced when the NPC heard the player; player distance position to position;
//   2. scan the list in order; an NPC qualifies when it is not the caller, is active, its distance
//      is below R and below the nearest so far (equal distances keep the earlier NPC), and it is
//      hostile: F 1 -> factions 2, 3; F 2 -> 1, 3; F 3 -> any but 3; other F -> none;
//   3. if F != 1 and the player is nearer than the player range and than the nearest NPC (or no
//      NPC qualifies), or the caller hunts the player: target = the player, targetEyeHeight =
//      capsule height × 0.25, TargetAIComponent = none;
//   4. else if an NPC qualified: TargetAIComponent = its brain, targetEyeHeight = its eyeHeight,
//      target = its transform, lastVisibleTargetPosition = its position + up × its eyeHeight;
//   5. else nothing changes.
// Entries whose object is gone are dropped; an NPC removed from the scene leaves the list.
#include <vector>

#include "platform/engine/Engine.h"

namespace kit {

class NpcBrain;
class PlayerWalker;

class NpcRegistry : public engine::Component {
    LS_COMPONENT(NpcRegistry)
public:
    // The player's walker (found in the scene when unset).
    engine::Ref<PlayerWalker> playerWalker;

    void Register(NpcBrain& brain);
    void Unregister(const NpcBrain& brain);
    bool Contains(const NpcBrain& brain) const;
    // Live entries in order.
    std::vector<NpcBrain*> Npcs() const;
    int Count() const;

    void FindClosestTarget(engine::GameObject& npcObject, NpcBrain& ai, engine::Vec3 position, float range,
                           int faction);
    static bool IsHostile(int callerFaction, int otherFaction);

    // The scene's registry (by class, see SceneLookup.h; the scene puts it on "NPC Manager"), or none.
    static engine::Ref<NpcRegistry> Find();
    static void Describe(engine::Describer<NpcRegistry>& d);

private:
    void Prune();
    std::vector<engine::Ref<engine::Component>> npcs_;
};

}  // namespace kit
