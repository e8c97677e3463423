#pragma once
// Clean-up on a dead body: removes its "Camera" child after `cameraDelay` and the whole body after
// `bodyDelay`, both in game time (a pause holds them; slow motion stretches them).
#include "platform/engine/Engine.h"

namespace enemies {

class DeathRespawnEnemy : public engine::Component {
    LS_COMPONENT(DeathRespawnEnemy)
public:
    float cameraDelay = 1;
    float bodyDelay = 1.5f;
    bool destroyBody = true;
    bool destroyCamera = true;

    void Start() override;
    engine::Routine cameraDestroyDelay();
    engine::Routine bodyDestroyDelay();
    static void Describe(engine::Describer<DeathRespawnEnemy>& d);

private:
    engine::Ref<engine::GameObject> cam;
};

}  // namespace enemies
