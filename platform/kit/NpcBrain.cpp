#include "platform/kit/NpcBrain.h"

namespace kit {

engine::Component& NpcBrain::brainComponent() const {
    auto* c = dynamic_cast<const engine::Component*>(this);
    if (!c) throw engine::ScriptError("an NPC brain that is not a component");
    return const_cast<engine::Component&>(*c);
}

bool NpcBrain::brainActive() const {
    const engine::Component& c = brainComponent();
    return c.isActiveAndEnabled() && !c.gameObject().destroyRequested();
}

}  // namespace kit
