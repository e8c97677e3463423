#include "enemies/OnInteraction.h"

#include "platform/physics/Collider.h"

namespace enemies {

void OnInteraction::Execute() {
    for (auto& o : enableObjects)
        if (o) o->SetActive(true);
    for (auto& o : disableObjects)
        if (o) o->SetActive(false);
    for (const auto& e : triggerEvents) {
        if (e.empty()) continue;
        // One broken binding is logged and the rest still run.
        try {
            e.Invoke();
        } catch (const std::exception& ex) {
            engine::LogError("OnInteraction on '" + gameObject().Path() + "': " + e.op + ": " + ex.what());
        }
    }
}

void OnInteraction::OnTriggerEnter(engine::Collider& other) {
    if (other.gameObject().tag != touchTarget) return;
    Execute();
    if (destroyOnTouch) engine().Destroy(gameObject());
}

void OnInteraction::Describe(engine::Describer<OnInteraction>& d) {
    d.field("touchTarget", &OnInteraction::touchTarget);
    d.field("destroyOnTouch", &OnInteraction::destroyOnTouch);
    d.field("enableObjects", &OnInteraction::enableObjects);
    d.field("disableObjects", &OnInteraction::disableObjects);
    d.field("triggerEvents", &OnInteraction::triggerEvents);
    d.op("Execute", &OnInteraction::Execute);
}

}  // namespace enemies
