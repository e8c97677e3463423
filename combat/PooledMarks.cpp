/*
 * Detaches the decal holders below an object, through the pool or by hand, so they outlive it.
 */
#include "combat/PooledMarks.h"

#include "platform/kit/DecalFader.h"
#include "platform/kit/ObjectPool.h"

namespace combat {

int ReturnMarksToPool(engine::GameObject& object) {
    int freed = 0;
    auto pool = kit::ObjectPool::Find();
    for (auto& fader : object.GetComponentsInChildren<kit::DecalFader>(true)) {
        engine::GameObject& holder =
            fader->parentObjTransform ? fader->parentObjTransform->gameObject() : fader->gameObject();
        // A fader held by the object itself is skipped, since recycling that holder would take
        // away the object being cleaned.
        if (&holder == &object) continue;
        if (pool)
            pool->Recycle(holder);
        else {
            holder.transform().SetParent(nullptr);
            holder.SetActive(false);
        }
        ++freed;
    }
    return freed;
}

}  // namespace combat
