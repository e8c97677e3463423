/*
 * Looks up the animator afresh on every call, so model can be changed between calls; a model
 * without one raises a script error naming its path.
 */
#include "enemies/AnimateObject.h"

#include "platform/anim/Animator.h"

namespace enemies {

void AnimateObject::Animate() {
    auto a = model->gameObject().GetComponent<anim::Animator>();
    if (!a) throw engine::ScriptError("the model '" + model->gameObject().Path() + "' has no Animator");
    a->Play(animation);
}

void AnimateObject::Describe(engine::Describer<AnimateObject>& d) {
    d.field("model", &AnimateObject::model);
    d.field("animation", &AnimateObject::animation);
    d.op("Animate", &AnimateObject::Animate);
}

}  // namespace enemies
