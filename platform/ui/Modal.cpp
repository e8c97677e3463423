#include "Modal.h"

#include <algorithm>
#include <vector>

#include "UIInput.h"
#include "platform/engine/Engine.h"

namespace ui {

namespace {
// The enabled popups, kept as they are enabled and disabled: the input and the runner ask for the
// top one every frame, and a walk of the whole scene each time is too slow for a town.
std::vector<Modal*>& Enabled() {
    static std::vector<Modal*> enabled;
    return enabled;
}
void Forget(Modal* m) {
    auto& v = Enabled();
    v.erase(std::remove(v.begin(), v.end(), m), v.end());
}
}  // namespace

Modal::~Modal() { Forget(this); }
void Modal::OnEnable() {
    shownAt_ = time().unscaledTimeAsDouble();
    Forget(this);
    Enabled().push_back(this);
}
void Modal::OnDisable() { Forget(this); }

Modal* Modal::Top(const engine::Engine&) {
    Modal* top = nullptr;
    long long best = -1;
    for (Modal* m : Enabled()) {
        if (!m->isActiveAndEnabled()) continue;
        long long i = DrawIndexOf(m->gameObject());
        if (i > best) {  // a popup under no visible canvas is not shown, so it blocks nothing
            best = i;
            top = m;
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
