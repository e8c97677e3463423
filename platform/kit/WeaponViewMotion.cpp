#include "platform/kit/WeaponViewMotion.h"

#include <cmath>

#include "platform/kit/PlayerController.h"
#include "platform/kit/WeaponBehavior.h"
#include "platform/kit/WeaponInventory.h"
#include "platform/render/WeaponModels.h"

namespace kit {

namespace Mathf = engine::Mathf;
using engine::Vec3;

void WeaponViewMotion::Awake() {
    auto weapon = GetComponent<WeaponBehavior>();
    index_ = model >= 0 ? model : render::WeaponModelIndex(weapon ? weapon->weaponName : gameObject().name);
    if (!modelRoot)
        for (engine::GameObject* c : transform().children())
            if (c->name == "Model") modelRoot = c->ref();
    if (!modelRoot && index_ >= 0 && index_ < render::WeaponModelCount())
        if (engine::GameObject* built = render::BuildWeaponModel(gameObject(), index_)) modelRoot = built->ref();
    if (!modelRoot) return;
    if (!modelRoot->GetComponent<render::ViewModel>()) modelRoot->AddComponent<render::ViewModel>();
    if (!flash)
        for (engine::GameObject* c : modelRoot->transform().children())
            if (c->name == "Flash") flash = c->ref();
    if (weapon) shotsSeen_ = weapon->shotsFired;
}

void WeaponViewMotion::OnEnable() {
    wasReloading_ = false;
    flashVisible = false;
    if (flash) flash->SetActive(false);
}

void WeaponViewMotion::LateUpdate() {
    if (!modelRoot) return;
    auto weapon = GetComponent<WeaponBehavior>();
    float now = time().time();
    const int i = index_ >= 0 && index_ < render::WeaponModelCount() ? index_ : 0;
    Vec3 pos = render::WeaponRest(i) + holdOffset;
    Vec3 euler{};
    PlayerController* pc = weapon && weapon->inventory ? weapon->inventory->playerController.get() : nullptr;

    // Coming up after a switch: from below the view, muzzle down.
    if (weapon && weapon->inventory) {
        float up = Mathf::Clamp01((now - weapon->inventory->switchTime) / std::max(weapon->readyTime, 0.05f));
        float down = (1 - up) * (1 - up);
        pos.y -= 0.3f * down;
        euler.x += 40 * down;
    }
    // A shot: kicked back and up, easing back within a few tenths of a second.
    if (weapon && weapon->shotsFired != shotsSeen_) {
        shotsSeen_ = weapon->shotsFired;
        shotTime = now;
        if (flash)
            flash->transform().localRotation = engine::Quat::Euler(0, 0, static_cast<float>(shotsSeen_ % 4) * 22.5f);
    }
    float since = now - shotTime;
    if (since >= 0 && since < 0.5f) {
        float k = std::exp(-since * 14) * render::WeaponKick(i) * kick;
        pos.z -= 0.05f * k;
        pos.y += 0.01f * k;
        euler.x -= 9 * k;
    }
    // Reloading: the gun dips and rolls towards the player, then comes back as the magazine seats.
    bool reloading = weapon && weapon->reloading;
    if (reloading && !wasReloading_) reloadStart = now;
    wasReloading_ = reloading;
    if (reloading) {
        float p = Mathf::Clamp01((now - reloadStart) / std::max(weapon->reloadTime, 0.05f));
        float dip = std::sin(Mathf::PI * p);
        pos.y -= 0.1f * dip;
        pos.x -= 0.03f * dip;
        euler.x += 30 * dip;
        euler.z += 25 * dip;
    }
    // Aimed on open sights the gun comes to the middle, just under the line of sight, so the sight
    // picture drawn over it sits on its top.
    bool aimed = pc && pc->zoomed;
    bool scoped = aimed && (!weapon || weapon->HasScope());
    float dt = time().deltaTime();
    aimBlend = Mathf::Lerp(aimBlend, aimed && !scoped ? 1.0f : 0.0f, Mathf::Clamp01(dt * 14));
    // The eye in the weapon object's space: the model's x and y go there, its depth stays.
    Vec3 eye = pc && pc->mainCamera ? transform().InverseTransformPoint(pc->mainCamera->position())
                                    : -transform().localPosition;
    pos = Vec3::Lerp(pos, Vec3{eye.x, eye.y - 0.1f, pos.z + 0.02f}, aimBlend);
    modelRoot->transform().localPosition = pos;
    modelRoot->transform().localRotation = engine::Quat::Euler(euler);

    // Through the scope the overlay is the view: the gun is put away.
    if (modelRoot->activeSelf() == scoped) modelRoot->SetActive(!scoped);
    bool show = !scoped && since >= 0 && since < flashTime;
    if (show != flashVisible) {
        flashVisible = show;
        if (flash) flash->SetActive(show);
    }
}

void WeaponViewMotion::Describe(engine::Describer<WeaponViewMotion>& d) {
    d.field("model", &WeaponViewMotion::model);
    d.field("holdOffset", &WeaponViewMotion::holdOffset);
    d.field("kick", &WeaponViewMotion::kick);
    d.field("flashTime", &WeaponViewMotion::flashTime);
    d.field("modelRoot", &WeaponViewMotion::modelRoot);
    d.field("flashVisible", &WeaponViewMotion::flashVisible);
    d.field("shotTime", &WeaponViewMotion::shotTime);
    d.field("reloadStart", &WeaponViewMotion::reloadStart);
}

}  // namespace kit
