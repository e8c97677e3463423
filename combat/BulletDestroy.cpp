/*
 * Sends solid collisions and trigger overlaps through one check, which lands the stored hit on the
 * head's LocationDamage and then destroys the bullet.
 */
#include "combat/BulletDestroy.h"

#include "combat/LocationDamage.h"
#include "platform/physics/Collision.h"

namespace combat {

void BulletDestroy::OnCollisionEnter(physics::Collision& collision) {
    if (collision.gameObject) Touch(*collision.gameObject);
}

void BulletDestroy::OnTriggerEnter(physics::Collider& other) { Touch(other.gameObject()); }

void BulletDestroy::Touch(engine::GameObject& other) {
    // After the first accepted touch the bullet is already marked for destruction, so a second
    // contact cannot call KillSHOT again.
    if (gameObject().destroyRequested()) return;
    if (other.CompareTag("Head")) {
        // Only its own target completes the shot; another enemy's head on the way does not.
        if (target && &target->gameObject() != &other) return;
        engine::Log("head");
        if (auto part = other.GetComponent<LocationDamage>()) {
            part->KillSHOT();
            engine::Log("headddd");
        }
        // Reached without a LocationDamage too: the bullet then goes without landing a hit.
        engine().Destroy(gameObject());
    } else if (other.CompareTag("Wood")) {
        engine::Log("kljsla;dkfj");
    }
}

void BulletDestroy::Describe(engine::Describer<BulletDestroy>& d) { d.field("target", &BulletDestroy::target); }

}  // namespace combat
