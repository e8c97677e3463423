#include "platform/kit/PlayerLocator.h"

#include "platform/kit/PlayerRig.h"
#include "platform/render/Camera.h"

namespace kit {

namespace {
const PlayerLocator* LocatorOn(const engine::GameObject& o) {
    for (auto& c : o.components())
        if (c->isActiveAndEnabled())
            if (auto* l = dynamic_cast<const PlayerLocator*>(c.get())) return l;
    return nullptr;
}
}  // namespace

PlayerLocator::Found PlayerLocator::Find() {
    auto* engine = engine::Engine::TryCurrent();
    if (!engine) return {};
    const engine::GameObject* cameraObject = nullptr;
    if (const render::Camera* cam = render::Camera::main())
        cameraObject = &cam->gameObject();
    else
        cameraObject = engine->Find("Main Camera");
    if (cameraObject)
        if (const PlayerLocator* l = LocatorOn(*cameraObject)) return {l->locatedPlayer(), l->locatedWeapons()};
    if (auto rig = engine->FindObjectOfType<PlayerRig>(true)) return {rig->playerObj, rig->weaponObj};
    return {};
}

}  // namespace kit
