#include "enemies/DestroyOnTouch.h"

#include "platform/physics/Collider.h"

namespace enemies {

void DestroyOnTouch::Execute() {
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
            engine::LogError("DestroyOnTouch on '" + gameObject().Path() + "': " + e.op + ": " + ex.what());
        }
    }
}

void DestroyOnTouch::OnTriggerEnter(engine::Collider& other) {
    if (other.gameObject().tag != touchTarget) return;
    Execute();
    engine().Destroy(gameObject());
}

void DestroyOnTouch::Describe(engine::Describer<DestroyOnTouch>& d) {
    d.field("touchTarget", &DestroyOnTouch::touchTarget);
    d.field("enableObjects", &DestroyOnTouch::enableObjects);
    d.field("disableObjects", &DestroyOnTouch::disableObjects);
    d.field("triggerEvents", &DestroyOnTouch::triggerEvents);
    d.op("Execute", &DestroyOnTouch::Execute);
}

}  // namespace enemies
