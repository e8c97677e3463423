/*
 * Hands out prebuilt copies of prefabs in a ring for each registry entry. Fill builds the copies
 * once, from Awake or from an earlier Spawn, and Spawn then takes the next copy in turn whether or
 * not it was recycled. Recycle only hides an object and puts it back under the pool; the ring
 * keeps its reference throughout.
 */
#include "platform/kit/ObjectPool.h"

namespace kit {

using engine::Ref;

void PoolEntry::Describe(engine::Describer<PoolEntry>& d) {
    d.field("prefab", &PoolEntry::prefab);
    d.field("count", &PoolEntry::count);
}

void ObjectPool::Awake() { Fill(); }

void ObjectPool::Fill() {
    if (filled_) return;
    // Set before copying, so a Spawn call made while the copies are being created does not start a
    // second fill.
    filled_ = true;
    // One slot per registry entry, even one without a prefab, so that slot indices match registry
    // indices.
    slots_.assign(objRegistry.size(), {});
    for (std::size_t i = 0; i < objRegistry.size(); ++i) {
        const PoolEntry& e = objRegistry[i];
        if (!e.prefab) continue;
        int n = std::clamp(e.count, 0, 4096);
        for (int k = 0; k < n; ++k) {
            Ref<engine::GameObject> o = engine().Instantiate(*e.prefab, &transform());
            if (!o) break;
            o->SetActive(false);
            slots_[i].objects.push_back(o);
        }
    }
}

int ObjectPool::Capacity(int index) const {
    // Gives 0 before the pool is filled, and can shrink later as Spawn drops destroyed copies.
    if (index < 0 || static_cast<std::size_t>(index) >= slots_.size()) return 0;
    return static_cast<int>(slots_[index].objects.size());
}

Ref<engine::GameObject> ObjectPool::Spawn(int index, engine::Vec3 position, engine::Quat rotation) {
    Fill();
    if (index < 0 || static_cast<std::size_t>(index) >= slots_.size()) {
        engine::LogError("ObjectPool: no registry entry " + std::to_string(index) + " (the pool has " +
                         std::to_string(slots_.size()) + ")");
        return {};
    }
    Slot& slot = slots_[index];
    // Copies destroyed elsewhere (a mark stuck to a destroyed prop) drop out of the ring.
    std::erase_if(slot.objects, [](const Ref<engine::GameObject>& o) { return !o || o->destroyRequested(); });
    if (slot.objects.empty()) {
        engine::LogError("ObjectPool: registry entry " + std::to_string(index) + " has no objects");
        return {};
    }
    // Dropped copies can leave next past the end: with next at 3 and only 2 copies left, the ring
    // restarts at 0.
    if (slot.next >= slot.objects.size()) slot.next = 0;
    Ref<engine::GameObject> o = slot.objects[slot.next];
    slot.next = (slot.next + 1) % slot.objects.size();
    // Reused while still out: take it back first, so it restarts from the pool's state.
    o->SetActive(false);
    o->transform().SetParent(nullptr);
    o->transform().SetPosition(position);
    o->transform().SetRotation(rotation);
    o->SetActive(true);
    return o;
}

void ObjectPool::Recycle(engine::GameObject& object) {
    // The ring position does not move, so a recycled object waits for its normal turn.
    object.SetActive(false);
    object.transform().SetParent(&transform());
}

Ref<ObjectPool> ObjectPool::Find() { return engine().FindObjectOfType<ObjectPool>(true); }

void ObjectPool::Describe(engine::Describer<ObjectPool>& d) { d.field("objRegistry", &ObjectPool::objRegistry); }

}  // namespace kit
