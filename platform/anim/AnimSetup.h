#pragma once
// Registers the animation components (Animator, HumanoidPoser).
namespace anim {
void RegisterAnimComponents();
// The folder's set-up (the longer name above is the older spelling).
inline void Register() { RegisterAnimComponents(); }
}  // namespace anim
