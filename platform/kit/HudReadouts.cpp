/*
 * Drives small HUD pieces that poll the player's state in LateUpdate instead of being told of
 * changes. They look the player up afresh through ScenePlayer, and those that show weapon state go
 * on through PlayerWeapon, so a missing player, inventory or weapon arrives as a plain nullptr.
 * What is on screen is touched only when the result differs from the last one.
 */
#include "platform/kit/HudReadouts.h"

#include "platform/kit/PlayerController.h"
#include "platform/kit/WeaponBehavior.h"
#include "platform/kit/WeaponInventory.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextTable.h"

namespace kit {

PlayerController* ScenePlayer(const engine::Engine& e) { return e.FindObjectOfType<PlayerController>().get(); }

WeaponBehavior* PlayerWeapon(const engine::Engine& e) {
    PlayerController* pc = ScenePlayer(e);
    if (!pc) return nullptr;
    auto inv = pc->Weapons();
    return inv ? inv->CurrentWeaponBehavior().get() : nullptr;
}

void ShowGraphics(engine::GameObject& o, bool show) {
    for (auto& g : o.GetComponents<ui::Graphic>())
        if (g->isEnabled() != show) g->SetEnabled(show);
}

void HideWhileScoped::LateUpdate() {
    PlayerController* pc = ScenePlayer(engine());
    bool scoped = pc && pc->zoomed;
    // Without a player `scoped` is false, so the graphics come back if the player goes away while
    // scoped.
    if (scoped == hidden) return;
    hidden = scoped;
    ShowGraphics(gameObject(), !scoped);
}

void HideWhileScoped::Describe(engine::Describer<HideWhileScoped>& d) { d.field("hidden", &HideWhileScoped::hidden); }

std::string AmmoCounter::Line(const WeaponBehavior* w) {
    // The order of the tests decides the line: reloading wins over the counts, and "no ammo" needs
    // both counts at zero. An empty magazine with 42 in reserve still reads "0 / 42".
    if (!w || w->photoCamera) return "";
    if (w->reloading) return ui::Tr("hud.reloading");
    if (w->infiniteAmmo) return std::to_string(w->bulletsLeft) + " / --";
    if (w->bulletsLeft <= 0 && w->ammo <= 0) return ui::Tr("hud.no_ammo");
    return std::to_string(w->bulletsLeft) + " / " + std::to_string(w->ammo);
}

void AmmoCounter::LateUpdate() {
    auto text = GetComponent<ui::Text>();
    if (!text) return;
    std::string line = Line(PlayerWeapon(engine()));
    if (text->text != line) text->text = line;
}

void AmmoCounter::Describe(engine::Describer<AmmoCounter>&) {}

// Matches `showing`, which begins false: LateUpdate acts only on a change, so graphics left
// enabled here would stay up until after the first hit.
void HitMarker::Start() { ShowGraphics(gameObject(), false); }

void HitMarker::LateUpdate() {
    WeaponBehavior* w = PlayerWeapon(engine());
    float now = time().time();
    // With showTime 0.25 a hit at 10.0 shows until just before 10.25. The time is that of the
    // weapon now in hand, so switching weapons can end the marker early.
    bool show = w && now >= w->lastHitTime && now - w->lastHitTime < showTime;
    if (show == showing) return;
    showing = show;
    ShowGraphics(gameObject(), show);
}

void HitMarker::Describe(engine::Describer<HitMarker>& d) {
    d.field("showTime", &HitMarker::showTime);
    d.field("showing", &HitMarker::showing);
}

}  // namespace kit
