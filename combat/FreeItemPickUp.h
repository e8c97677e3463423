#pragma once
// An item the player picks up with the use command ("PickUpItem") or by walking over it (within
// `takeRadius` metres of it across the ground, 0: only by use): it may hand the player a weapon,
// plays its sound, reports its name to the mission (objectives may count it), runs the item's
// EnableDisableObjects, and goes away unless `removeOnUse` is off.
#include "platform/audio/AudioClip.h"
#include "platform/engine/Engine.h"
#include "platform/ui/EnumCodec.h"

namespace kit {
class PlayerController;
class WeaponInventory;
}  // namespace kit

namespace combat {

enum class ItemType : std::int32_t { Object = 0, Weapon = 1 };

class FreeItemPickUp : public engine::Component {
    LS_COMPONENT(FreeItemPickUp)
public:
    int weaponID = 0;
    ItemType itemType = ItemType::Object;
    bool removeOnUse = true;
    audio::AudioClipRef pickupSound;
    float takeRadius = 1.2f;

    void PickUpItem();

    void Start() override;
    void Update() override;
    static void Describe(engine::Describer<FreeItemPickUp>& d);

private:
    void FreePooledObjects();
    engine::Ref<engine::GameObject> playerObj;
    engine::Ref<engine::Transform> myTransform;
    engine::Ref<kit::PlayerController> controller_;
    engine::Ref<kit::WeaponInventory> inventory_;
    bool taken_ = false;  // by walking over it: once, even when it stays
};

}  // namespace combat

LS_ENUM_CODEC(combat::ItemType, {"Object", "Weapon"});
