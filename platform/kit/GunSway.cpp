/*
 * Look movement pushes two clamped offsets against the direction of the look, and each frame draws
 * them back towards zero. The result is added to the rest position taken in `Start`, so the
 * offsets never build up in the transform itself.
 */
#include "platform/kit/GunSway.h"

#include "platform/kit/PlayerInput.h"

namespace kit {

void GunSway::Start() {
    restPosition = transform().localPosition;
    if (!input) input = engine().FindObjectOfType<PlayerInput>(true);
}

void GunSway::Update() {
    float dt = time().deltaTime();
    // While game time stands still, the weapon keeps its place.
    if (dt <= 0) return;
    float dx = 0, dy = 0;
    if (PlayerInput* in = input.get()) {
        dx = in->lookX;
        dy = in->lookY;
    }
    // Capped at 1 because a long frame, such as 6 * 0.2 = 1.2, would carry the weapon past its
    // rest.
    float k = std::min(1.0f, returnSpeed * dt);
    localSide = engine::Mathf::Clamp(localSide - dx * swayAmount, -maxSway, maxSway);
    localRaise = engine::Mathf::Clamp(localRaise - dy * swayAmount, -maxSway, maxSway);
    localSide -= localSide * k;
    localRaise -= localRaise * k;
    transform().localPosition = restPosition + engine::Vec3{localSide, localRaise, 0};
}

void GunSway::Describe(engine::Describer<GunSway>& d) {
    d.field("swayAmount", &GunSway::swayAmount);
    d.field("maxSway", &GunSway::maxSway);
    d.field("returnSpeed", &GunSway::returnSpeed);
    d.field("localSide", &GunSway::localSide);
    d.field("localRaise", &GunSway::localRaise);
}

}  // namespace kit
