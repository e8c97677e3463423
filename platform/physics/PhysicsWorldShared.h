#pragma once
// Helpers the physics world's parts share (the query tree, building the Bullet objects, stepping,
// and the module): shapes at a pose, the pair filter, query argument checks, handle grouping.
// Internal to platform/physics.
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "BoxCollider.h"
#include "CapsuleCollider.h"
#include "MeshCollider.h"
#include "PhysicsInternal.h"
#include "SphereCollider.h"

namespace physics {

using namespace engine;

// Where a collider's shape sits in the world at pose `p` (the query tree's and the builder's view).
void MakeWorldShape(const Collider& c, const Pose& p, shapes::WorldShape& s, Vec3& offset);

namespace physworld {

using H = Collider::Handle;

inline float MaxAbs(Vec3 v) { return std::max({std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}); }
inline Vec3 Abs(Vec3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

inline bool NearIdentity(Quat q) { return std::fabs(q.x) < 1e-6f && std::fabs(q.y) < 1e-6f && std::fabs(q.z) < 1e-6f; }

// The dimensions that decide a collider's shape, to notice edits made from code.
inline Vec3 DimsOf(const Collider& c) {
    switch (c.shape()) {
        case ColliderShape::Box:
            return static_cast<const BoxCollider&>(c).size;
        case ColliderShape::Sphere:
            return {static_cast<const SphereCollider&>(c).radius, 0, 0};
        case ColliderShape::Capsule: {
            auto& k = static_cast<const CapsuleCollider&>(c);
            return {k.radius, k.height, static_cast<float>(k.direction)};
        }
        case ColliderShape::Mesh:
            return {};
    }
    return {};
}

inline Vec3 UnitAxis(int dir) { return dir == 0 ? Vec3{1, 0, 0} : (dir == 2 ? Vec3{0, 0, 1} : Vec3{0, 1, 0}); }

inline btTransform MakeBt(Vec3 p, Quat r) { return btTransform(ToBt(r), ToBt(p)); }

struct Filter : btOverlapFilterCallback {
    PhysicsWorld::Impl* impl;
    explicit Filter(PhysicsWorld::Impl* i) : impl(i) {}
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
            !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
            return false;
        auto* a = impl->HandleOf(static_cast<btCollisionObject*>(p0->m_clientObject));
        auto* b = impl->HandleOf(static_cast<btCollisionObject*>(p1->m_clientObject));
        if (!a || !b) return true;
        if (a->object == b->object) return false;
        if (a->attached && a->attached == b->attached) return false;
        if (impl->ignored.empty()) return true;
        // A compound body is one broadphase entry for all its parts: ignoring any part ignores it.
        auto parts = [](H* h) {
            if (h->body && h->body->state()->compound) return h->body->state()->parts;
            return std::vector<H*>{h};
        };
        for (H* x : parts(a))
            for (H* y : parts(b))
                if (impl->Ignored(x->id, y->id)) return false;
        return true;
    }
};

// Closest ray hit on a mesh, with the triangle.
struct MeshRayCallback : btCollisionWorld::ClosestRayResultCallback {
    int triangle = -1;
    using ClosestRayResultCallback::ClosestRayResultCallback;
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        triangle = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
    }
};

constexpr float kMaxQueryDistance = 1.0e5f;

// Checks a query's numbers; logs why it cannot run. Normalises the direction and clamps the distance.
inline bool Prepare(const char* what, Vec3 origin, Vec3& dir, float& maxDistance, float radius = 0) {
    if (!Finite(origin) || !Finite(dir) || std::isnan(maxDistance) || !std::isfinite(radius)) {
        LogError(std::string("Physics.") + what + ": origin, direction, distance and radius must be finite numbers");
        return false;
    }
    if (maxDistance < 0) {
        LogError(std::string("Physics.") + what + ": distance " + std::to_string(maxDistance) + " is negative");
        return false;
    }
    if (radius < 0) {
        LogError(std::string("Physics.") + what + ": radius " + std::to_string(radius) + " is negative");
        return false;
    }
    float len = dir.magnitude();
    if (len < 1e-8f) {
        LogError(std::string("Physics.") + what + ": direction is zero");
        return false;
    }
    dir = dir / len;
    if (maxDistance > kMaxQueryDistance) maxDistance = kMaxQueryDistance;
    return true;
}

inline bool FinitePose(const Pose& p) {
    return Finite(p.position) && Finite(p.scale) && std::isfinite(p.rotation.x) && std::isfinite(p.rotation.y) &&
           std::isfinite(p.rotation.z) && std::isfinite(p.rotation.w);
}

inline Rigidbody* BodyInWorld(const GameObject& o) {
    for (auto& c : o.components())
        if (auto* rb = dynamic_cast<Rigidbody*>(c.get()); rb && rb->state()->inWorld) return rb;
    return nullptr;
}
inline Rigidbody* AttachedInWorld(const GameObject& o) {
    for (const GameObject* g = &o; g; g = g->parentObject())
        if (auto* rb = BodyInWorld(*g)) return rb;
    return nullptr;
}
// The collider handles of `o` and, for a body, of the descendants it carries (down to bodies of their own).
inline void GroupHandles(const GameObject& o, bool withChildren, std::vector<H*>& out, bool top = true) {
    if (!top && BodyInWorld(o)) return;
    for (auto& comp : o.components())
        if (auto* c = dynamic_cast<Collider*>(comp.get()); c && c->handle()) out.push_back(c->handle());
    if (withChildren)
        for (GameObject* child : o.transform().children()) GroupHandles(*child, true, out, false);
}

}  // namespace physworld
}  // namespace physics
