#pragma once
// Reusable objects by registry index: entry i of `objRegistry` names a prefab and how many copies
// to keep. The copies are made at start, inactive, under the pool's own transform; Spawn(i, ...)
// hands out the next one (the oldest comes back round when all are in use).
#include <vector>

#include "platform/engine/Engine.h"

namespace kit {

struct PoolEntry {
    engine::Ref<engine::GameObject> prefab;
    int count = 8;
    static void Describe(engine::Describer<PoolEntry>& d);
};

class ObjectPool : public engine::Component {
    LS_COMPONENT(ObjectPool)
public:
    std::vector<PoolEntry> objRegistry;

    // The pooled object `index` activated at position/rotation and detached from the pool;
    // none (with an error) for an unknown index or an empty entry.
    engine::Ref<engine::GameObject> Spawn(int index, engine::Vec3 position, engine::Quat rotation);
    // Puts an object back under the pool, inactive.
    void Recycle(engine::GameObject& object);
    int Capacity(int index) const;

    // The pool in the scene, or none.
    static engine::Ref<ObjectPool> Find();

    void Awake() override;
    static void Describe(engine::Describer<ObjectPool>& d);

private:
    void Fill();
    struct Slot {
        std::vector<engine::Ref<engine::GameObject>> objects;
        std::size_t next = 0;
    };
    std::vector<Slot> slots_;
    bool filled_ = false;
};

}  // namespace kit
