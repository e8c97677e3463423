/*
 * Polls for a reason to raise the alarm and fires the bound events when it finds one. OnEnable
 * marks the moment from which shots count and asks for a new watch list; the next Update in
 * running time builds it, then tests casualties first and shots second. The raised flag ends the
 * polling and survives a new OnEnable.
 */
#include "enemies/AlarmEvents.h"

#include "enemies/TouchEffects.h"
#include "platform/kit/CharacterHealth.h"
#include "platform/kit/NpcBrain.h"
#include "platform/kit/NpcRegistry.h"
#include "platform/kit/PlayerLocator.h"
#include "platform/kit/WeaponBehavior.h"
#include "platform/kit/WeaponInventory.h"

namespace enemies {

void AlarmEvents::OnEnable() {
    // Only what happens from now counts: a shot fired before the group was placed is not news to it.
    enabledAt_ = time().time();
    watching_ = false;
}

bool AlarmEvents::ShotHeard() {
    // Player and inventory are looked up until both are found, then kept, so the scene search does
    // not run every frame.
    if (!player_ || !inventory_) {
        kit::PlayerLocator::Found found = kit::PlayerLocator::Find();
        if (!found) {
            // No player camera in the scene: the object tagged "Player" answers.
            if (engine::GameObject* p = engine().FindWithTag("Player")) found.playerObj = p->ref();
        }
        player_ = found.playerObj;
        engine::GameObject* weapons = found.weaponObj ? found.weaponObj.get() : player_.get();
        inventory_ =
            weapons ? weapons->GetComponentInChildren<kit::WeaponInventory>(true) : engine::Ref<kit::WeaponInventory>();
        if (!player_ || !inventory_) return false;
    }
    auto weapon = inventory_->CurrentWeaponBehavior();
    if (!weapon || weapon->silenced) return false;
    float now = time().time();
    // Enabled at second 10, a shot at 12 is heard up to 14. The distance is taken from where the
    // player stands at the check, not where the shot was fired.
    if (weapon->lastShotTime <= enabledAt_ || now > weapon->lastShotTime + 2) return false;
    return engine::Vec3::Distance(player_->transform().position(), transform().position()) < hearingRange;
}

// Those already dead are left out, or a body placed with the scene would raise the alarm at once.
// Someone both listed and in range is added only once.
void AlarmEvents::BeginWatch() {
    watching_ = true;
    people_.clear();
    auto add = [&](engine::Ref<kit::CharacterHealth> h) {
        if (!h || h->dead) return;
        for (auto& p : people_)
            if (p.get() == h.get()) return;
        people_.push_back(h);
    };
    for (const auto& w : watched)
        if (w)
            for (auto& h : w->GetComponentsInChildren<kit::CharacterHealth>()) add(h);
    if (casualtyRange > 0)
        if (auto registry = kit::NpcRegistry::Find())
            for (kit::NpcBrain* b : registry->Npcs()) {
                if (!b) continue;
                engine::GameObject& o = b->brainObject();
                if (engine::Vec3::Distance(o.transform().position(), transform().position()) <= casualtyRange)
                    add(o.GetComponent<kit::CharacterHealth>());
            }
}

bool AlarmEvents::Casualty() const {
    for (const auto& h : people_) {
        if (!h || h->dead || !h->gameObject().activeInHierarchy()) return true;  // killed, carried off
        // Compared with the full value, not the value when the watch began: 99 of 100 is enough.
        if (h->initialHitPoints > 0 && h->hitPoints < h->initialHitPoints) return true;
    }
    return false;
}

void AlarmEvents::Update() {
    if (raised || time().timeScale() <= 0) return;
    if (!watching_) BeginWatch();  // at the first update: everyone has been placed by then
    if (Casualty() || ShotHeard()) Raise();
}

void AlarmEvents::Raise() {
    if (raised) return;
    // Set before the events run, so an event that calls Raise again returns at once instead of
    // looping.
    raised = true;
    RunTouchEffects(*this, "AlarmEvents", {}, {}, triggerEvents);
}

void AlarmEvents::Describe(engine::Describer<AlarmEvents>& d) {
    d.field("watched", &AlarmEvents::watched);
    d.field("casualtyRange", &AlarmEvents::casualtyRange);
    d.field("hearingRange", &AlarmEvents::hearingRange);
    d.field("triggerEvents", &AlarmEvents::triggerEvents);
    d.field("raised", &AlarmEvents::raised);
    d.op("Raise", &AlarmEvents::Raise);
}

}  // namespace enemies
