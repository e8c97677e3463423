/*
 * Answers where the player and weapons are by trying the main camera's locator, then the scene's,
 * then a PlayerRig, and returns an empty result when there is no engine or no source.
 */
#include "platform/kit/PlayerLocator.h"

#include "platform/kit/PlayerRig.h"
#include "platform/kit/SceneLookup.h"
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
    // A locator on the main camera ends the search, even if its references are unset.
    if (const render::Camera* cam = render::Camera::main())
        if (const PlayerLocator* l = LocatorOn(cam->gameObject())) return {l->locatedPlayer(), l->locatedWeapons()};
    // No main camera yet (or it carries no locator): the scene's locator, by class.
    static engine::Ref<PlayerLocator> found;
    // PlayerLocator has no enabled state of its own, hence the cast to Component; a disabled one
    // falls through to the rig.
    if (const PlayerLocator* l = FindOne(found, "player locators"))
        if (dynamic_cast<const engine::Component*>(l)->isActiveAndEnabled())
            return {l->locatedPlayer(), l->locatedWeapons()};
    if (auto rig = engine->FindObjectOfType<PlayerRig>(true)) return {rig->playerObj, rig->weaponObj};
    return {};
}

}  // namespace kit
