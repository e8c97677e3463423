#include "enemies/RotateCharacter.h"

namespace enemies {

void RotateCharacter::Update() {
    // A fixed turn each frame, but none while the game is paused: a paused mission keeps its world
    // still (a menu's display runs at time scale 1 and turns as ever).
    if (time().timeScale() <= 0) return;
    transform().Rotate(rotation, engine::Space::Self);
    if (input().touchCount() != 1) return;
    const engine::Touch& t = input().touches().front();
    if (t.phase != engine::TouchPhase::Moved) return;
    float h = t.deltaPosition.x;
    if (x)
        transform().Rotate(engine::Vec3{1, 0, 0}, h, engine::Space::Self);
    else if (negX)
        transform().Rotate(engine::Vec3{1, 0, 0}, -h, engine::Space::Self);
    else if (z)
        transform().Rotate(engine::Vec3{0, 0, 1}, h, engine::Space::Self);
    else
        transform().Rotate(engine::Vec3{0, 1, 0}, h, engine::Space::Self);
}

void RotateCharacter::Describe(engine::Describer<RotateCharacter>& d) {
    d.field("rotation", &RotateCharacter::rotation);
    d.field("x", &RotateCharacter::x);
    d.field("negX", &RotateCharacter::negX);
    d.field("z", &RotateCharacter::z);
}

}  // namespace enemies
