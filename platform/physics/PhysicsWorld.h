#pragma once
// The physics module: fixed steps inside the frame (FixedStep), then the contact callbacks of those
// steps (AfterPhysics), never from inside the simulation. Installed once per engine.
#include <cstdint>
#include <memory>
#include <vector>

#include "Collider.h"
#include "Physics.h"

namespace physics {

using namespace engine;

class Rigidbody;
namespace shapes {
struct WorldShape;
}

class PhysicsWorld : public EngineModule {
public:
    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld() override;

    void FixedStep(float dt) override;
    void AfterPhysics() override;
    void BeforeSceneUnload() override;

    // The world of the running engine; nullptr when none is installed (queries then log an error).
    static PhysicsWorld* Current();
    // The world of engine `e` when it is the one most recently installed (no lookup); else nullptr.
    static PhysicsWorld* CurrentFast(const Engine* e);

    // Membership, called by the components.
    void Add(Collider& c);
    void Remove(Collider& c);
    void Add(Rigidbody& rb);
    void Remove(Rigidbody& rb);
    void ColliderDestroyed(Collider& c);

    // Queries (see Physics.h for the rules). The all-hits forms append to `out` (they do not clear it).
    bool Raycast(const RayQuery& q, RaycastHit* hit);
    void RaycastAll(const RayQuery& q, std::vector<RaycastHit>& out);
    bool SphereCast(const SphereQuery& q, RaycastHit* hit);
    void SphereCastAll(const SphereQuery& q, std::vector<RaycastHit>& out);
    void OverlapSphere(Vec3 p, float r, std::uint32_t mask, QueryTriggers t, std::vector<Ref<Collider>>* out,
                       bool* any);
    void IgnoreCollision(Collider& a, Collider& b, bool ignore);
    bool GetIgnoreCollision(const Collider& a, const Collider& b) const;

    Vec3 gravity() const { return gravity_; }
    void SetGravity(Vec3 g);
    bool queriesHitTriggers = true;

    // Brings every collider's pose (and shape) in line with its transform now.
    void SyncTransforms();
    // A collider's shape at its transform's current pose (also for colliders not in a world).
    static void ComputeShape(const Collider& c, shapes::WorldShape& out);
    // Number of colliders in the world.
    int colliderCount() const;

    // The Bullet side, seen only inside platform/physics (its colliders' and bodies' records name it).
    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
    Vec3 gravity_{0, -9.81f, 0};
};

}  // namespace physics

#include "PhysicsSetup.h"
