#include "Modal.h"

#include "UIInput.h"
#include "platform/engine/Engine.h"

namespace ui {

Modal* Modal::Top(const engine::Engine& e) {
    Modal* top = nullptr;
    long long best = -1;
    for (auto& m : e.FindObjectsOfType<Modal>()) {
        if (!m->isActiveAndEnabled()) continue;
        long long i = DrawIndexOf(m->gameObject());
        if (i > best) {  // a popup under no visible canvas is not shown, so it blocks nothing
            best = i;
            top = m.get();
        }
    }
    return top;
}

Modal* Modal::Blocking(const engine::GameObject& o) {
    const engine::Engine* e = engine::Engine::TryCurrent();
    if (!e) return nullptr;
    Modal* top = Top(*e);
    if (!top) return nullptr;
    const engine::Transform& popup = top->transform();
    if (&o.transform() == &popup || o.transform().IsChildOf(popup)) return nullptr;
    // Depth-first order: an index past the popup's that is not inside it is drawn above it.
    if (DrawIndexOf(o) > DrawIndexOf(top->gameObject())) return nullptr;
    return top;
}

void Modal::Describe(engine::Describer<Modal>&) {}

}  // namespace ui
