#pragma once
// Base of every collider. A collider joins the physics world while it is enabled on an active
// object and leaves it when disabled, deactivated or destroyed. Its pose follows its object's
// transform (moved by code, reparented) at every physics step; a solid collider carried by a
// non-kinematic Rigidbody (on its object or an ancestor) is driven by the simulation instead.
//
// Layers: the collider's layer is its object's layer (0..31), read at query time.
#include <cstdint>

#include "platform/engine/Engine.h"

namespace physics {

using namespace engine;

class Rigidbody;
class PhysicsWorld;

// Axis-aligned world box.
struct Bounds {
    Vec3 center;
    Vec3 extents;  // half size
    Vec3 min() const { return center - extents; }
    Vec3 max() const { return center + extents; }
    Vec3 size() const { return extents * 2.0f; }
    bool Contains(Vec3 p) const;
    bool Intersects(const Bounds& o) const;
};

enum class ColliderShape { Box, Sphere, Capsule, Mesh };

class Collider : public Component {
    LS_COMPONENT(Collider)
public:
    Collider();
    Collider(const Collider& other);  // copies the settings, never the world membership
    ~Collider() override;

    // Triggers report overlaps (OnTriggerEnter/Exit) and never push anything.
    bool isTrigger = false;
    // Centre of the shape in the object's local space.
    Vec3 center{};
    // Static geometry the navigation mesh is built from (read when a scene loads).
    bool navigationStatic = false;

    virtual ColliderShape shape() const = 0;
    // The Rigidbody on this object or the nearest ancestor; none when static.
    Ref<Rigidbody> attachedRigidbody() const;
    // World bounds at the pose of the last physics step (or of registration).
    Bounds bounds() const;
    // Closest point of the collider to `point` (the point itself when inside); convex shapes only,
    // a mesh answers with its bounds.
    Vec3 ClosestPoint(Vec3 point) const;
    // Whether this collider is in the physics world right now.
    bool inWorld() const { return handle_ != nullptr; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    static void Describe(Describer<Collider>& d);

    // World side: the world's record of this collider (opaque), and a marker that the shape's
    // settings changed so the world rebuilds it at the next step.
    struct Handle;
    Handle* handle() const { return handle_; }
    void SetHandle(Handle* h) { handle_ = h; }
    // Call after changing size, radius, centre, mesh or the trigger flag from code.
    void MarkShapeDirty() { ++shapeVersion_; }
    std::uint32_t shapeVersion() const { return shapeVersion_; }
    // Unique for the life of the process; names the collider in pair sets.
    std::uint32_t id() const { return id_; }

private:
    Handle* handle_ = nullptr;
    std::uint32_t shapeVersion_ = 0;
    std::uint32_t id_;
};

}  // namespace physics
