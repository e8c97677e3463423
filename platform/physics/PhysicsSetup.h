#pragma once
// Sets the physics folder up: its component types, and the PhysicsWorld module (once per engine).
namespace engine {
class Engine;
class PhysicsWorld;
}  // namespace engine

namespace physics {

// BoxCollider, SphereCollider, CapsuleCollider, MeshCollider, Rigidbody (and the Collider base).
void RegisterPhysicsComponents();
// Registers the components and adds the PhysicsWorld module (a second call returns the module
// already there).
engine::PhysicsWorld& Install(engine::Engine& e);
// The folder's set-up (the longer name above is the older spelling).
inline void Register() { RegisterPhysicsComponents(); }

}  // namespace physics
