#pragma once
// Registers the animation components (Animator, HumanoidPoser).
namespace anim {
void Register();
}  // namespace anim
