/*
 * Start finds the direct child named "Camera" and starts up to two independent timers, each ending
 * in a Destroy call. With the default delays the camera goes at 1 s and the body at 1.5 s.
 */
#include "enemies/DeathRespawnEnemy.h"

namespace enemies {

void DeathRespawnEnemy::Start() {
    cam = nullptr;
    for (engine::GameObject* child : transform().children())
        if (child->name == "Camera") {
            cam = child->ref();
            break;
        }
    if (destroyCamera && cam) StartRoutine(cameraDestroyDelay(), "cameraDestroyDelay");
    if (destroyBody) StartRoutine(bodyDestroyDelay(), "bodyDestroyDelay");
}

engine::Routine DeathRespawnEnemy::cameraDestroyDelay() {
    co_await engine::Wait(cameraDelay);
    // Tested again after the wait, because the child may have been removed in the meantime.
    if (cam) engine().Destroy(*cam);
}

engine::Routine DeathRespawnEnemy::bodyDestroyDelay() {
    co_await engine::Wait(bodyDelay);
    engine().Destroy(gameObject());
}

void DeathRespawnEnemy::Describe(engine::Describer<DeathRespawnEnemy>& d) {
    d.field("cameraDelay", &DeathRespawnEnemy::cameraDelay);
    d.field("bodyDelay", &DeathRespawnEnemy::bodyDelay);
    d.field("destroyBody", &DeathRespawnEnemy::destroyBody);
    d.field("destroyCamera", &DeathRespawnEnemy::destroyCamera);
}

}  // namespace enemies
