#pragma once
// Creates NPCs at run time from a prefab: each one is flagged `spawned` (so its brain waits for the
// spawner), told which spawner made it, placed at the next spawn point and started with SpawnNPC.
// Keeps at most `maxActive` alive and `totalToSpawn` in all (0: no limit); the dead ones leave the
// list through UnregisterSpawnedNPC (the character health calls it).
#include <vector>

#include "platform/engine/Engine.h"

namespace kit {

class NpcBrain;

class NpcSpawner : public engine::Component {
    LS_COMPONENT(NpcSpawner)
public:
    engine::Ref<engine::GameObject> NPCPrefab;
    std::vector<engine::Ref<engine::Transform>> spawnPoints;  // empty: this object's position
    float spawnDelay = 3;                                     // seconds between spawns
    int maxActive = 3;
    int totalToSpawn = 0;
    bool spawnOnStart = true;
    int spawnedCount = 0;

    // Spawns one NPC now; none when the prefab is missing or the limits are reached.
    engine::Ref<engine::GameObject> SpawnOne();
    void UnregisterSpawnedNPC(const NpcBrain& brain);
    int ActiveCount() const;
    engine::Routine SpawnLoop();

    void Start() override;
    static void Describe(engine::Describer<NpcSpawner>& d);

private:
    std::vector<engine::Ref<engine::Component>> active_;
    int nextPoint_ = 0;
};

}  // namespace kit
