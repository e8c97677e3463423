// Draw order of the UI: visible root canvases by sorting order (then scene order), each drawn
// depth-first from its root, parents before children.
#include <algorithm>

#include "Canvas.h"
#include "Graphic.h"
#include "UIInput.h"

namespace ui {

namespace {

// Where an object stands in scene order: its root's index, then each ancestor's sibling index.
// Empty when the object is not under one of this engine's roots.
std::vector<int> ScenePlace(const engine::Engine& e, const engine::GameObject& o) {
    std::vector<int> place;
    const engine::Transform* t = &o.transform();
    for (; t->parent(); t = t->parent()) place.push_back(t->GetSiblingIndex());
    const auto& roots = e.roots();
    auto root = std::find(roots.begin(), roots.end(), &t->gameObject());
    if (root == roots.end()) return {};
    place.push_back(static_cast<int>(root - roots.begin()));
    std::reverse(place.begin(), place.end());
    return place;
}

std::vector<Canvas*> VisibleRootCanvases(const engine::Engine& e) {
    std::vector<std::pair<std::vector<int>, Canvas*>> found;
    for (Canvas* c : Canvas::Enabled())
        if (c->visible() && Canvas::RootOf(c->gameObject()) == c)
            if (auto place = ScenePlace(e, c->gameObject()); !place.empty()) found.emplace_back(std::move(place), c);
    // Sorting order first, scene order among equals.
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
        if (a.second->sortingOrder != b.second->sortingOrder) return a.second->sortingOrder < b.second->sortingOrder;
        return a.first < b.first;
    });
    std::vector<Canvas*> out;
    out.reserve(found.size());
    for (auto& f : found) out.push_back(f.second);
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
