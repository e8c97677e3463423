#include "frontend/WeaponTurntable.h"

namespace frontend {

// Unscaled time: the model keeps turning while a full-screen ad or a pause holds game time.
void WeaponTurntable::Update() {
    transform().Rotate(engine::Vec3{0, 1, 0}, degreesPerSecond * time().unscaledDeltaTime(), engine::Space::World);
}

}  // namespace frontend
