/*
 * Implements the parts shared by the collider components: identity, joining and leaving the
 * physics world, geometric queries, and the field descriptions scene files use. Enabling hands the
 * collider to the current world; from then on its handle leads back to the owning world for
 * removal and destruction. Bounds and closest-point queries read the world's stored shape while a
 * handle exists and otherwise compute one on the spot. Mesh data can be checked for bad indices
 * and non-finite vertices separately from being set.
 */
#include "Collider.h"

#include <atomic>

#include "BoxCollider.h"
#include "CapsuleCollider.h"
#include "MeshCollider.h"
#include "PhysicsInternal.h"
#include "PhysicsWorld.h"
#include "Rigidbody.h"
#include "SphereCollider.h"

namespace physics {

using namespace engine;

namespace {
std::atomic<std::uint32_t> gNextColliderId{1};
}

bool Bounds::Contains(Vec3 p) const {
    Vec3 a = min(), b = max();
    return p.x >= a.x && p.x <= b.x && p.y >= a.y && p.y <= b.y && p.z >= a.z && p.z <= b.z;
}
bool Bounds::Intersects(const Bounds& o) const {
    Vec3 a = min(), b = max(), c = o.min(), d = o.max();
    // Comparisons are inclusive, so boxes that only touch count: x ranges 0..1 and 1..2 intersect.
    return a.x <= d.x && b.x >= c.x && a.y <= d.y && b.y >= c.y && a.z <= d.z && b.z >= c.z;
}

Collider::Collider() : id_(gNextColliderId++) {}
// The handle and shape version are left out of the list, so a copy starts outside the world at
// version 0, with an id of its own.
Collider::Collider(const Collider& other)
    : Component(other),
      isTrigger(other.isTrigger),
      center(other.center),
      navigationStatic(other.navigationStatic),
      id_(gNextColliderId++) {}
Collider::~Collider() {
    // The world removes a collider in OnDisable; a collider destroyed without it (engine teardown
    // order) must not leave a dangling record behind.
    if (handle_) handle_->owner->RemoveHandle(*handle_, false);
}

Ref<Rigidbody> Collider::attachedRigidbody() const { return gameObject().GetComponentInParent<Rigidbody>(); }

Bounds Collider::bounds() const {
    shapes::WorldShape s;
    if (handle_) {
        s = handle_->world;
    } else {
        PhysicsWorld::ComputeShape(*this, s);
    }
    // Turns corners into centre and half size: x from 1 to 5 gives centre 3, extent 2.
    return Bounds{(s.aabbMin + s.aabbMax) * 0.5f, (s.aabbMax - s.aabbMin) * 0.5f};
}

Vec3 Collider::ClosestPoint(Vec3 point) const {
    shapes::WorldShape s;
    if (handle_)
        s = handle_->world;
    else
        PhysicsWorld::ComputeShape(*this, s);
    return shapes::ClosestPoint(s, point);
}

void Collider::OnEnable() {
    if (auto* w = PhysicsWorld::Current()) w->Add(*this);
}
void Collider::OnDisable() {
    if (handle_) handle_->owner->self->Remove(*this);
}
void Collider::OnDestroy() {
    // A collider without a handle still has to be reported, so the world is looked up through the
    // engine; either may already be gone, hence both null checks.
    if (handle_)
        handle_->owner->self->ColliderDestroyed(*this);
    else if (auto* e = Engine::TryCurrent())
        if (auto* w = e->GetModule<PhysicsWorld>()) w->ColliderDestroyed(*this);
}

void Collider::Describe(Describer<Collider>& d) {
    d.field("isTrigger", &Collider::isTrigger);
    d.field("center", &Collider::center);
    d.field("navigationStatic", &Collider::navigationStatic);
}

namespace {
// The base's fields under each concrete type, so scene files set them on a "BoxCollider".
template <class C>
void DescribeBase(Describer<C>& d, bool withCenter = true) {
    d.base("Collider");
    d.template field<bool>("isTrigger", &C::isTrigger);
    // Mesh colliders pass false here, so "center" is not a described field for them.
    if (withCenter) d.template field<Vec3>("center", &C::center);
    d.template field<bool>("navigationStatic", &C::navigationStatic);
}
}  // namespace

void BoxCollider::Describe(Describer<BoxCollider>& d) {
    DescribeBase(d);
    d.field("size", &BoxCollider::size);
}
void SphereCollider::Describe(Describer<SphereCollider>& d) {
    DescribeBase(d);
    d.field("radius", &SphereCollider::radius);
}
void CapsuleCollider::Describe(Describer<CapsuleCollider>& d) {
    DescribeBase(d);
    d.field("radius", &CapsuleCollider::radius);
    d.field("height", &CapsuleCollider::height);
    d.field("direction", &CapsuleCollider::direction);
}

void MeshCollider::SetMesh(std::vector<Vec3> v, std::vector<int> t) {
    vertices = std::move(v);
    triangles = std::move(t);
    // Without the new version number the world would keep using the shape built from the old mesh.
    MarkShapeDirty();
}
std::string MeshCollider::Validate() const {
    if (triangles.size() % 3 != 0)
        return "triangle index count " + std::to_string(triangles.size()) + " is not a multiple of 3";
    for (std::size_t i = 0; i < triangles.size(); ++i)
        if (triangles[i] < 0 || static_cast<std::size_t>(triangles[i]) >= vertices.size())
            return "triangle index " + std::to_string(triangles[i]) + " at " + std::to_string(i) + " is outside the " +
                   std::to_string(vertices.size()) + " vertices";
    for (const Vec3& v : vertices)
        if (!Finite(v)) return "a vertex is not a finite number";
    return {};
}
void MeshCollider::Describe(Describer<MeshCollider>& d) {
    DescribeBase(d, false);
    d.field("vertices", &MeshCollider::vertices);
    d.field("triangles", &MeshCollider::triangles);
}

}  // namespace physics
