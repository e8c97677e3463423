/*
 * Runs the touch effects through the shared RunTouchEffects, either when a matching object enters
 * or when Execute is called as a bound operation.
 */
#include "enemies/OnInteraction.h"

#include "enemies/TouchEffects.h"
#include "platform/physics/Collider.h"

namespace enemies {

void OnInteraction::Execute() { RunTouchEffects(*this, "OnInteraction", enableObjects, disableObjects, triggerEvents); }

void OnInteraction::OnTriggerEnter(physics::Collider& other) {
    if (other.gameObject().tag != touchTarget) return;
    Execute();
    // Comes after the effects and removes the whole object, not just this component. A direct call
    // to Execute does not remove it.
    if (destroyOnTouch) engine().Destroy(gameObject());
}

void OnInteraction::Describe(engine::Describer<OnInteraction>& d) {
    d.field("touchTarget", &OnInteraction::touchTarget);
    d.field("destroyOnTouch", &OnInteraction::destroyOnTouch);
    d.field("enableObjects", &OnInteraction::enableObjects);
    d.field("disableObjects", &OnInteraction::disableObjects);
    d.field("triggerEvents", &OnInteraction::triggerEvents);
    d.op("Execute", &OnInteraction::Execute);
}

}  // namespace enemies
