/*
 * Runs its bound effects when an object with the tag touchTarget enters the trigger, then destroys
 * its own object. Execute, also offered as an operation, runs the same effects but leaves the
 * object in place.
 */
#include "enemies/DestroyOnTouch.h"

#include "enemies/TouchEffects.h"
#include "platform/physics/Collider.h"

namespace enemies {

void DestroyOnTouch::Execute() {
    RunTouchEffects(*this, "DestroyOnTouch", enableObjects, disableObjects, triggerEvents);
}

void DestroyOnTouch::OnTriggerEnter(physics::Collider& other) {
    if (other.gameObject().tag != touchTarget) return;
    // The effects are run on behalf of this component, so they come before its object is
    // destroyed.
    Execute();
    engine().Destroy(gameObject());
}

void DestroyOnTouch::Describe(engine::Describer<DestroyOnTouch>& d) {
    d.field("touchTarget", &DestroyOnTouch::touchTarget);
    d.field("enableObjects", &DestroyOnTouch::enableObjects);
    d.field("disableObjects", &DestroyOnTouch::disableObjects);
    d.field("triggerEvents", &DestroyOnTouch::triggerEvents);
    d.op("Execute", &DestroyOnTouch::Execute);
}

}  // namespace enemies
