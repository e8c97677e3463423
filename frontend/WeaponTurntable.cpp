#include "frontend/WeaponTurntable.h"

#include "platform/render/WeaponModels.h"

namespace frontend {

void WeaponTurntable::Awake() {
    if (built_ || modelIndex < 0) return;
    built_ = true;
    engine::GameObject* model = render::BuildWeaponModel(gameObject(), modelIndex);
    if (!model) return;
    // Turn about the middle of the gun, not its grip: models start at the grip and run along +z.
    float length = render::WeaponMuzzle(modelIndex).z;
    model->transform().localScale = engine::Vec3{modelScale, modelScale, modelScale};
    model->transform().localPosition = engine::Vec3{0, 0, -0.5f * length * modelScale};
}

// Unscaled time: the model keeps turning while a full-screen ad or a pause holds game time.
void WeaponTurntable::Update() {
    transform().Rotate(engine::Vec3{0, 1, 0}, degreesPerSecond * time().unscaledDeltaTime(), engine::Space::World);
}

}  // namespace frontend
