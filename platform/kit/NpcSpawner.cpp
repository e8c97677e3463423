/*
 * Creates NPCs from a prefab, either on a timer through SpawnLoop or one at a time through
 * SpawnOne, which applies the limits in both cases. A new NPC is flagged, linked to this spawner
 * and listed before its SpawnNPC runs. The list of living NPCs limits how many exist at once,
 * while spawnedCount only grows and limits the total.
 */
#include "platform/kit/NpcSpawner.h"

#include "platform/kit/NpcBrain.h"

namespace kit {

using engine::Ref;

namespace {
NpcBrain* BrainOn(const engine::GameObject& o) {
    for (auto& c : o.components())
        if (auto* b = dynamic_cast<NpcBrain*>(c.get())) return b;
    return nullptr;
}
}  // namespace

int NpcSpawner::ActiveCount() const {
    int n = 0;
    for (auto& c : active_)
        if (c && !c->gameObject().destroyRequested()) ++n;
    return n;
}

void NpcSpawner::UnregisterSpawnedNPC(const NpcBrain& brain) {
    const engine::Component* c = &brain.brainComponent();
    std::erase_if(active_, [&](const Ref<engine::Component>& r) { return !r || r.get() == c; });
}

Ref<engine::GameObject> NpcSpawner::SpawnOne() {
    if (!NPCPrefab) {
        engine::LogError("NpcSpawner on '" + gameObject().Path() + "' has no NPCPrefab");
        return {};
    }
    std::erase_if(active_, [](const Ref<engine::Component>& r) { return !r || r->gameObject().destroyRequested(); });
    // A death frees a place under maxActive but not under totalToSpawn: with 3 and 5, the fifth
    // NPC is the last even after all have died.
    if (ActiveCount() >= maxActive || (totalToSpawn > 0 && spawnedCount >= totalToSpawn)) return {};
    NpcBrain* templateBrain = BrainOn(*NPCPrefab);
    if (!templateBrain) {
        engine::LogError("NpcSpawner: prefab '" + NPCPrefab->name + "' carries no NPC brain");
        return {};
    }
    engine::Transform* point = &transform();
    if (!spawnPoints.empty()) {
        auto& p = spawnPoints[static_cast<std::size_t>(nextPoint_) % spawnPoints.size()];
        // The turn advances even when the chosen entry is empty; that NPC then appears at the
        // spawner itself. Three points are used as 0, 1, 2, 0.
        nextPoint_ = (nextPoint_ + 1) % static_cast<int>(spawnPoints.size());
        if (p) point = p.get();
    }
    // The copy must wake up flagged as spawned, so its brain waits for SpawnNPC below.
    bool was = templateBrain->spawned;
    templateBrain->spawned = true;
    Ref<engine::GameObject> npc = engine().Instantiate(*NPCPrefab, point->position(), point->rotation());
    // The prefab is shared, so its own flag is put back whether or not the copy was made.
    templateBrain->spawned = was;
    if (!npc) return {};
    NpcBrain* brain = BrainOn(*npc);
    brain->spawned = true;
    brain->NPCSpawnerComponent = ref<NpcSpawner>();
    // Listed before SpawnNPC, so an NPC that unregisters or destroys itself in there is not added
    // afterwards as a stale entry.
    active_.push_back(brain->brainComponent().ref<engine::Component>());
    ++spawnedCount;
    engine().Guard(brain->brainComponent(), "SpawnNPC", [&] { brain->SpawnNPC(); });
    return npc;
}

engine::Routine NpcSpawner::SpawnLoop() {
    // At maxActive the loop keeps running: SpawnOne returns none and is tried again after the
    // delay, so a freed place is refilled. The wait is at least 0.1 seconds, even for a zero or
    // negative spawnDelay.
    while (totalToSpawn <= 0 || spawnedCount < totalToSpawn) {
        SpawnOne();
        co_await engine::Wait(std::max(0.1f, spawnDelay));
    }
}

void NpcSpawner::Start() {
    if (spawnOnStart) StartRoutine(SpawnLoop(), "SpawnLoop");
}

void NpcSpawner::Describe(engine::Describer<NpcSpawner>& d) {
    d.field("NPCPrefab", &NpcSpawner::NPCPrefab);
    d.field("spawnPoints", &NpcSpawner::spawnPoints);
    d.field("spawnDelay", &NpcSpawner::spawnDelay);
    d.field("maxActive", &NpcSpawner::maxActive);
    d.field("totalToSpawn", &NpcSpawner::totalToSpawn);
    d.field("spawnOnStart", &NpcSpawner::spawnOnStart);
    d.field("spawnedCount", &NpcSpawner::spawnedCount);
    d.op("SpawnOne", &NpcSpawner::SpawnOne);
}

}  // namespace kit
