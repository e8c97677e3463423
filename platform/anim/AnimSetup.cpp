/*
 * Registers both components with the engine in a single call.
 */
#include "platform/anim/AnimSetup.h"

#include "platform/anim/Animator.h"
#include "platform/anim/HumanoidPoser.h"

namespace anim {

void Register() { engine::RegisterComponents<Animator, HumanoidPoser>(); }

}  // namespace anim
