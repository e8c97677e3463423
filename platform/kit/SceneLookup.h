#pragma once
// The one component of a kind the kit works with in a scene (the mission controller, the NPC
// registry, the player's locator), found by what it is through the engine's index of components by
// class, never by an object's name: a renamed object still serves, and the search costs the number
// of such components, not the size of the town. The answer is kept while it lives on an active
// object. A scene with two logs an error once naming both; the first in scene order serves.
#include <set>
#include <string>
#include <string_view>

#include "platform/engine/Engine.h"

namespace kit {

namespace detail {
void ReportTwo(std::string_view what, const engine::Component& first, const engine::Component& second);
}  // namespace detail

template <class T>
T* FindOne(engine::Ref<T>& cache, std::string_view what) {
    auto usable = [](T* t) {
        auto* c = dynamic_cast<engine::Component*>(t);
        return c && c->gameObject().activeInHierarchy() && !c->gameObject().destroyRequested();
    };
    if (T* t = cache.get(); t && usable(t)) return t;
    cache.reset();
    auto* e = engine::Engine::TryCurrent();
    if (!e) return nullptr;
    T* first = nullptr;
    for (auto& r : e->FindObjectsOfType<T>()) {
        T* t = r.get();
        if (!t || !usable(t)) continue;
        if (!first) {
            first = t;
            cache = r;
        } else {
            detail::ReportTwo(what, *dynamic_cast<engine::Component*>(first), *dynamic_cast<engine::Component*>(t));
            break;
        }
    }
    return first;
}

}  // namespace kit
