/*
 * Combines the settings of the groups on an object and its ancestors. The three queries share one
 * upward walk and differ only in how they fold the values: alpha multiplies, while a single false
 * flag decides the others.
 */
#include "UIGroup.h"

namespace ui {

namespace {
// Starts at `o` itself and ends at the root, skipping disabled groups. With none found, callers
// keep their starting value: alpha 1 or true.
template <class F>
void ForEachGroup(const engine::GameObject& o, F&& f) {
    for (const engine::GameObject* p = &o; p;
         p = p->transform().parent() ? &p->transform().parent()->gameObject() : nullptr)
        for (auto& g : p->GetComponents<UIGroup>())
            if (g->isEnabled()) f(*g);
}
}  // namespace

float UIGroup::AlphaOf(const engine::GameObject& o) {
    float a = 1;
    // Nested groups of 0.5 and 0.5 give 0.25.
    ForEachGroup(o, [&](const UIGroup& g) { a *= g.alpha; });
    return a;
}

bool UIGroup::InteractableOf(const engine::GameObject& o) {
    bool ok = true;
    ForEachGroup(o, [&](const UIGroup& g) { ok = ok && g.interactable; });
    return ok;
}

bool UIGroup::BlocksRaycastsOf(const engine::GameObject& o) {
    bool ok = true;
    ForEachGroup(o, [&](const UIGroup& g) { ok = ok && g.blocksRaycasts; });
    return ok;
}

void UIGroup::Describe(engine::Describer<UIGroup>& d) {
    d.field("alpha", &UIGroup::alpha);
    d.field("interactable", &UIGroup::interactable);
    d.field("blocksRaycasts", &UIGroup::blocksRaycasts);
}

}  // namespace ui
