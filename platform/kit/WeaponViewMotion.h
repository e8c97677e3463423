#pragma once
// The weapon as the player sees it in hand: builds the weapon's low-poly model (render's
// WeaponModels) under the weapon object on first use and moves it every frame: raised from below
// after a switch, kicked back and up by each shot with a muzzle flash, lowered and turned while
// reloading, and put away while the player looks through the scope (the overlay covers the view).
#include "platform/engine/Engine.h"

namespace kit {

class WeaponBehavior;

class WeaponViewMotion : public engine::Component {
    LS_COMPONENT(WeaponViewMotion)
public:
    // Model index (0 "M1911" .. 4 "Dragunov", 5 the photo camera); -1 takes it from the weapon's name.
    int model = -1;
    // Added to the model's resting place in the weapon object's space (metres).
    engine::Vec3 holdOffset{};
    // Scales the shot's kick of the model.
    float kick = 1;
    // Seconds a muzzle flash stays.
    float flashTime = 0.05f;

    // ---- state (read by tests and the shop's display) ----
    engine::Ref<engine::GameObject> modelRoot;
    engine::Ref<engine::GameObject> flash;
    bool flashVisible = false;
    float shotTime = -16;     // game time of the last shot seen
    float reloadStart = -16;  // game time the running reload began
    float aimBlend = 0;       // 0 at the hip, 1 held up to the eye on open sights

    void Awake() override;
    void OnEnable() override;
    void LateUpdate() override;
    static void Describe(engine::Describer<WeaponViewMotion>& d);

private:
    int index_ = -1;
    int shotsSeen_ = 0;
    bool wasReloading_ = false;
};

}  // namespace kit
