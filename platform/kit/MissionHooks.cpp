/*
 * Locates the mission controller for the rest of the kit. SetLive and Find share one process-wide
 * reference, and Find turns to a cached search by class when that reference is of no use.
 */
#include "platform/kit/MissionHooks.h"

#include "platform/kit/SceneLookup.h"

namespace kit {

namespace {
engine::Ref<engine::Component>& Live() {
    static engine::Ref<engine::Component> live;
    return live;
}
}  // namespace

MissionHooks* MissionHooks::On(const engine::GameObject* object) {
    if (!object) return nullptr;
    for (auto& c : object->components())
        if (auto* h = dynamic_cast<MissionHooks*>(c.get())) return h;
    return nullptr;
}

MissionHooks* MissionHooks::Find() {
    // An announced controller that is inactive or about to be destroyed is passed over but not
    // forgotten, so it counts again once its object is active.
    if (auto* c = Live().get())
        if (c->gameObject().activeInHierarchy() && !c->gameObject().destroyRequested())
            if (auto* h = dynamic_cast<MissionHooks*>(c)) return h;
    static engine::Ref<MissionHooks> found;
    return FindOne(found, "mission controllers");
}

void MissionHooks::SetLive(engine::Ref<engine::Component> controller) { Live() = std::move(controller); }

}  // namespace kit
