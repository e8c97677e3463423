#pragma once
// Registers the animation components (Animator, HumanoidPoser).
namespace anim {
void RegisterAnimComponents();
}  // namespace anim
