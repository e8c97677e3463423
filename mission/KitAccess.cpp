/*
 * Turns mission requests into writes on the kit's components, found by type on the object passed
 * in. A missing input, touch or look component is a script error, whereas arming the weapons skips
 * whatever is absent. No state is kept here.
 */
#include "mission/KitAccess.h"

#include "platform/kit/LookController.h"
#include "platform/kit/PlayerInput.h"
#include "platform/kit/WeaponBehavior.h"
#include "platform/kit/WeaponViewMotion.h"
#include "platform/touch/TouchControls.h"
#include "rules/Weapons.h"

namespace mission {

// Flags are only ever set here, never cleared, so raising one twice before it is read counts once.
void RaiseRequest(engine::GameObject& player, Request r) {
    auto in = player.GetComponent<kit::PlayerInput>();
    if (!in) throw engine::ScriptError("'" + player.Path() + "' has no PlayerInput");
    switch (r) {
        case Request::paused:
            in->paused = true;
            break;
        case Request::ChangeSettings:
            in->ChangeSettings = true;
            break;
        case Request::infoPause:
            in->infoPause = true;
            break;
        case Request::stopped:
            in->stopped = true;
            break;
        case Request::zoom:
            in->zoom = true;
            break;
    }
}

void ArmFromWeaponTable(const WeaponsRef& weapons) {
    if (!weapons) return;
    for (const rules::WeaponRules& row : rules::Weapons()) {
        // Checked before the slot is used as an index, so table rows for weapons this inventory
        // lacks are passed over.
        if (!weapons->HasWeapon(row.slot)) continue;
        engine::GameObject& o = *weapons->weaponOrder.at(static_cast<std::size_t>(row.slot));
        auto weapon = o.GetComponent<kit::WeaponBehavior>();
        if (!weapon) continue;
        // Both fields come from the same table value and must agree: Scope gives true and "scope",
        // RedDot gives false and "reddot", anything else false and "iron".
        weapon->firstPersonScope = row.sight == rules::Sight::Scope;
        weapon->sight = row.sight == rules::Sight::Scope    ? "scope"
                        : row.sight == rules::Sight::RedDot ? "reddot"
                                                            : "iron";
        weapon->zoomSteps = row.zoomSteps;
        weapon->muzzleSpeed = row.muzzleSpeed;
        // The view motion is optional; without it the weapon still gets its sight and ballistics.
        if (auto view = o.GetComponent<kit::WeaponViewMotion>()) view->model = row.model;
    }
}

// Needs a set reference, unlike ArmFromWeaponTable, which accepts an empty one.
void SelectWeaponSlot(const WeaponsRef& weapons, int slot) { weapons->SelectWeaponSlot(slot); }

namespace {
touch::TouchControls& Controls(engine::GameObject& cfpp) {
    auto c = cfpp.GetComponent<touch::TouchControls>();
    if (!c) throw engine::ScriptError("'" + cfpp.Path() + "' has no TouchControls");
    return *c;
}
}  // namespace

void SetTouchControllerEnabled(engine::GameObject& cfpp, bool enabled) { Controls(cfpp).enabled = enabled; }

void SetTouchZones(engine::GameObject& cfpp, const std::function<bool(const std::string&)>& select, bool status) {
    for (auto& zone : Controls(cfpp).zones()) {
        // Empty entries are skipped before `select` sees a name.
        if (!zone || !select(zone->name())) continue;
        if (status) {
            zone->Enable();
            zone->Show(false);
        } else {
            zone->Disable();
            zone->Hide(false);
        }
    }
}

void SetLookSensitivity(engine::GameObject& camera, float sensitivity) {
    auto look = camera.GetComponent<kit::LookController>();
    // Thrown before either value is written, so the two sensitivities never end up different here.
    if (!look) throw engine::ScriptError("'" + camera.Path() + "' has no LookController");
    look->baseSensitivity = sensitivity;
    look->sensitivity = sensitivity;
}

}  // namespace mission
