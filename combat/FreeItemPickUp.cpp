/*
 * Hands an item to the player by one of two routes that meet in PickUpItem: a call by name through
 * the described operation, or the distance test that Update makes each frame. Start looks up the
 * player, his controller and his weapon inventory once, and the later steps work from those cached
 * references. Without a player, Start stops early and Update does nothing.
 */
#include "combat/FreeItemPickUp.h"

#include "combat/EnableDisableObjects.h"
#include "platform/kit/Decal.h"
#include "platform/kit/MissionHooks.h"
#include "platform/kit/OneShotAudio.h"
#include "platform/kit/PlayerController.h"
#include "platform/kit/PlayerLocator.h"
#include "platform/kit/PlayerWalker.h"
#include "platform/kit/WeaponInventory.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Physics.h"

namespace combat {

void FreeItemPickUp::Start() {
    myTransform = transform().ref();
    playerObj = kit::PlayerLocator::Find().playerObj;
    if (!playerObj) return;
    controller_ = playerObj->GetComponent<kit::PlayerController>();
    if (controller_) inventory_ = controller_->Weapons();
    auto walker = playerObj->GetComponent<kit::PlayerWalker>();
    auto mine = GetComponent<physics::Collider>();
    // The item and the player's capsule ignore each other, so he can walk into the item instead of
    // being stopped by it.
    if (walker && walker->capsule && mine) physics::Physics::IgnoreCollision(*mine, *walker->capsule);
}

void FreeItemPickUp::Update() {
    if (takeRadius <= 0 || taken_ || !playerObj || !playerObj->activeInHierarchy() || time().timeScale() <= 0) return;
    // Height is tested apart from the ground distance, which is compared squared to save a root.
    // With a radius of 1.2, offsets of 0.9 and 0.7 give 1.30, which is within 1.44.
    engine::Vec3 d = playerObj->transform().position() - transform().position();
    // The player's position is the middle of the walker's body: up to about two metres over an
    // item lying at his feet.
    if (d.x * d.x + d.z * d.z > takeRadius * takeRadius || d.y < -1 || d.y > 2.2f) return;
    // Set before the call, so an item that stays after use is not taken again on every frame the
    // player stands on it. PickUpItem itself does not look at this flag.
    taken_ = true;
    PickUpItem();
}

void FreeItemPickUp::PickUpItem() {
    if (itemType == ItemType::Weapon) {
        if (inventory_)
            inventory_->SelectWeaponSlot(weaponID);
        else
            engine::LogWarning("FreeItemPickUp on '" + ObjectPath() + "': no weapon inventory to give the weapon to");
    }
    if (pickupSound) kit::OneShotAudio::PlayClipAt(pickupSound, transform().position(), 0.75f, 1, 1, 1, 500);
    if (kit::MissionHooks* hooks = kit::MissionHooks::Find()) hooks->targetKilled(gameObject().name);
    if (auto list = GetComponent<EnableDisableObjects>()) list->Execute();
    if (removeOnUse) {
        // Decals must leave the item before Destroy, or they would go with it.
        FreePooledObjects();
        engine().Destroy(gameObject());
    }
}

void FreeItemPickUp::FreePooledObjects() { kit::ReturnDecalsToPool(gameObject()); }

void FreeItemPickUp::Describe(engine::Describer<FreeItemPickUp>& d) {
    d.field("weaponID", &FreeItemPickUp::weaponID);
    d.field("itemType", &FreeItemPickUp::itemType);
    d.field("removeOnUse", &FreeItemPickUp::removeOnUse);
    d.field("pickupSound", &FreeItemPickUp::pickupSound);
    d.field("takeRadius", &FreeItemPickUp::takeRadius);
    d.op("PickUpItem", &FreeItemPickUp::PickUpItem);
}

}  // namespace combat
