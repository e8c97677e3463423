/*
 * Finds the engine component behind a brain by a cast kept after the first success, and judges
 * from it whether the brain can act.
 */
#include "platform/kit/NpcBrain.h"

namespace kit {

engine::Component& NpcBrain::brainComponent() const {
    if (cache_.component) return *cache_.component;
    auto* c = dynamic_cast<const engine::Component*>(this);
    if (!c) throw engine::ScriptError("an NPC brain that is not a component");
    cache_.component = const_cast<engine::Component*>(c);
    return *cache_.component;
}

bool NpcBrain::brainActive() const {
    const engine::Component& c = brainComponent();
    return c.isActiveAndEnabled() && !c.gameObject().destroyRequested();
}

}  // namespace kit
