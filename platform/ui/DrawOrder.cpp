// Draw order of the UI: visible root canvases by sorting order (then scene order), each drawn
// depth-first from its root, parents before children.
#include <algorithm>

#include "Canvas.h"
#include "Graphic.h"
#include "UIInput.h"

namespace ui {

namespace {

std::vector<Canvas*> VisibleRootCanvases(const engine::Engine& e) {
    std::vector<Canvas*> out;
    for (engine::GameObject* o : e.AllObjects()) {
        if (!o->activeInHierarchy()) continue;
        auto c = o->GetComponent<Canvas>();
        if (c && c->visible() && Canvas::RootOf(*o) == c.get()) out.push_back(c.get());
    }
    std::stable_sort(out.begin(), out.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return out;
}

// Visits active objects of a subtree depth-first; stops when `f` returns true.
template <class F>
bool Walk(const engine::GameObject& o, F& f) {
    if (!o.activeInHierarchy()) return false;
    if (f(o)) return true;
    for (const engine::GameObject* child : o.transform().children())
        if (Walk(*child, f)) return true;
    return false;
}

}  // namespace

std::vector<Graphic*> GraphicsInDrawOrder(const engine::Engine& e) {
    std::vector<Graphic*> out;
    for (Canvas* c : VisibleRootCanvases(e)) {
        auto collect = [&out](const engine::GameObject& o) {
            for (auto& g : o.GetComponents<Graphic>())
                if (g->isEnabled()) out.push_back(g.get());
            return false;
        };
        Walk(c->gameObject(), collect);
    }
    return out;
}

long long DrawIndexOf(const engine::GameObject& o) {
    const engine::Engine* e = engine::Engine::TryCurrent();
    Canvas* root = Canvas::RootOf(o);
    if (!e || !root || !o.activeInHierarchy()) return -1;
    auto canvases = VisibleRootCanvases(*e);
    auto it = std::find(canvases.begin(), canvases.end(), root);
    if (it == canvases.end()) return -1;
    long long index = 0;
    auto find = [&index, &o](const engine::GameObject& n) {
        if (&n == &o) return true;
        ++index;
        return false;
    };
    if (!Walk(root->gameObject(), find)) return -1;
    return static_cast<long long>(it - canvases.begin()) * (1LL << 32) + index;
}

}  // namespace ui
