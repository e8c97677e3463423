#pragma once
// On the bullet of the bullet camera: when it touches the head it was launched at, the stored hit
// lands (KillSHOT) and the bullet goes. Other heads and scenery do not stop it.
#include "platform/engine/Engine.h"

namespace combat {

class BulletDestroy : public engine::Component {
    LS_COMPONENT(BulletDestroy)
public:
    // The part this bullet flies to (set at launch).
    engine::Ref<engine::Transform> target;

    void OnCollisionEnter(physics::Collision& collision) override;
    void OnTriggerEnter(physics::Collider& other) override;
    static void Describe(engine::Describer<BulletDestroy>& d);

private:
    void Touch(engine::GameObject& other);
};

}  // namespace combat
