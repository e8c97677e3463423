#pragma once
// Sets the physics folder up: its component types, and the PhysicsWorld module (once per engine).
namespace engine {
class Engine;
}  // namespace engine

namespace physics {

class PhysicsWorld;

// BoxCollider, SphereCollider, CapsuleCollider, MeshCollider, Rigidbody (and the Collider base).
void Register();
// Registers the components and adds the PhysicsWorld module (a second call returns the module
// already there).
PhysicsWorld& Install(engine::Engine& e);

}  // namespace physics
