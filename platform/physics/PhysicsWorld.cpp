#include "PhysicsWorld.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "BoxCollider.h"
#include "CapsuleCollider.h"
#include "MeshCollider.h"
#include "PhysicsInternal.h"
#include "SphereCollider.h"

namespace engine {

namespace {

using H = Collider::Handle;

float MaxAbs(Vec3 v) { return std::max({std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}); }
Vec3 Abs(Vec3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

bool NearIdentity(Quat q) { return std::fabs(q.x) < 1e-6f && std::fabs(q.y) < 1e-6f && std::fabs(q.z) < 1e-6f; }

// The dimensions that decide a collider's shape, to notice edits made from code.
Vec3 DimsOf(const Collider& c) {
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

Vec3 UnitAxis(int dir) { return dir == 0 ? Vec3{1, 0, 0} : (dir == 2 ? Vec3{0, 0, 1} : Vec3{0, 1, 0}); }

btTransform MakeBt(Vec3 p, Quat r) { return btTransform(ToBt(r), ToBt(p)); }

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
bool Prepare(const char* what, Vec3 origin, Vec3& dir, float& maxDistance, float radius = 0) {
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

}  // namespace

// ---------------------------------------------------------------- shapes at their pose

// World shape of a collider at a pose; the offset from the object's position to the shape centre.
void MakeWorldShape(const Collider& c, const Pose& p, shapes::WorldShape& s, Vec3& offset) {
    s.kind = c.shape();
    s.rotation = p.rotation;
    s.inverse = p.rotation.inverse();
    s.axisAligned = NearIdentity(p.rotation);
    offset = p.rotation * Vec3::Scale(c.center, p.scale);
    s.center = p.position + offset;
    switch (s.kind) {
        case ColliderShape::Box:
            s.half = Abs(Vec3::Scale(static_cast<const BoxCollider&>(c).size, p.scale)) * 0.5f;
            break;
        case ColliderShape::Sphere:
            s.radius = std::fabs(static_cast<const SphereCollider&>(c).radius) * MaxAbs(p.scale);
            break;
        case ColliderShape::Capsule: {
            auto& k = static_cast<const CapsuleCollider&>(c);
            int dir = Mathf::Clamp(k.direction, 0, 2);
            Vec3 sc = Abs(p.scale);
            float axisScale = sc[dir];
            float radial = std::max(sc[(dir + 1) % 3], sc[(dir + 2) % 3]);
            s.radius = std::fabs(k.radius) * radial;
            float h = std::max(std::fabs(k.height) * axisScale, 2 * s.radius);
            float halfSeg = h * 0.5f - s.radius;
            Vec3 axis = p.rotation * UnitAxis(dir);
            s.a = s.center - axis * halfSeg;
            s.b = s.center + axis * halfSeg;
            break;
        }
        case ColliderShape::Mesh: {
            s.center = p.position;
            offset = {};
            auto& m = static_cast<const MeshCollider&>(c);
            Vec3 mn{Mathf::Infinity, Mathf::Infinity, Mathf::Infinity}, mx = -mn;
            Mat4 t = Mat4::TRS(p.position, p.rotation, p.scale);
            for (Vec3 v : m.vertices) {
                Vec3 w = t.MultiplyPoint(v);
                mn = Vec3::Min(mn, w);
                mx = Vec3::Max(mx, w);
            }
            if (m.vertices.empty()) mn = mx = p.position;
            s.aabbMin = mn;
            s.aabbMax = mx;
            return;
        }
    }
    shapes::UpdateBounds(s);
}

// ---------------------------------------------------------------- query tree

void QueryTree::Build(std::vector<Collider::Handle*> handles) {
    nodes.clear();
    boxes.clear();
    items = std::move(handles);
    if (items.empty()) return;
    nodes.reserve(items.size() * 2);
    struct Task {
        int node, first, count;
    };
    std::vector<Task> tasks;
    nodes.push_back({});
    tasks.push_back({0, 0, static_cast<int>(items.size())});
    while (!tasks.empty()) {
        Task t = tasks.back();
        tasks.pop_back();
        float mn[3] = {Mathf::Infinity, Mathf::Infinity, Mathf::Infinity}, mx[3] = {-mn[0], -mn[1], -mn[2]};
        float cmn[3] = {mn[0], mn[1], mn[2]}, cmx[3] = {mx[0], mx[1], mx[2]};
        for (int i = t.first; i < t.first + t.count; ++i) {
            const auto& w = items[i]->world;
            for (int k = 0; k < 3; ++k) {
                mn[k] = std::min(mn[k], w.aabbMin[k]);
                mx[k] = std::max(mx[k], w.aabbMax[k]);
                float c = 0.5f * (w.aabbMin[k] + w.aabbMax[k]);
                cmn[k] = std::min(cmn[k], c);
                cmx[k] = std::max(cmx[k], c);
            }
        }
        Node& n = nodes[t.node];
        for (int k = 0; k < 3; ++k) {
            n.mn[k] = mn[k];
            n.mx[k] = mx[k];
        }
        if (t.count <= 2) {
            n.first = t.first;
            n.count = t.count;
            continue;
        }
        // Binned surface-area split: fewer boxes visited per ray than a median split.
        constexpr int kBins = 12;
        auto area = [](const float* a, const float* b) {
            float x = b[0] - a[0], y = b[1] - a[1], z = b[2] - a[2];
            return x < 0 ? 0.0f : 2 * (x * y + y * z + z * x);
        };
        int bestAxis = -1, bestBin = 0;
        float bestCost = Mathf::Infinity;
        for (int k = 0; k < 3; ++k) {
            float extent = cmx[k] - cmn[k];
            if (extent <= 1e-6f) continue;
            struct Bin {
                float mn[3] = {Mathf::Infinity, Mathf::Infinity, Mathf::Infinity};
                float mx[3] = {-Mathf::Infinity, -Mathf::Infinity, -Mathf::Infinity};
                int n = 0;
            } bins[kBins];
            for (int i = t.first; i < t.first + t.count; ++i) {
                const auto& w = items[i]->world;
                float c = 0.5f * (w.aabbMin[k] + w.aabbMax[k]);
                int b = std::min(kBins - 1, static_cast<int>((c - cmn[k]) / extent * kBins));
                Bin& bin = bins[b];
                ++bin.n;
                for (int q = 0; q < 3; ++q) {
                    bin.mn[q] = std::min(bin.mn[q], w.aabbMin[q]);
                    bin.mx[q] = std::max(bin.mx[q], w.aabbMax[q]);
                }
            }
            float rightArea[kBins];
            int rightCount[kBins];
            Bin acc;
            for (int b = kBins - 1; b > 0; --b) {
                acc.n += bins[b].n;
                for (int q = 0; q < 3; ++q) {
                    acc.mn[q] = std::min(acc.mn[q], bins[b].mn[q]);
                    acc.mx[q] = std::max(acc.mx[q], bins[b].mx[q]);
                }
                rightArea[b] = area(acc.mn, acc.mx);
                rightCount[b] = acc.n;
            }
            Bin lacc;
            for (int b = 0; b < kBins - 1; ++b) {
                lacc.n += bins[b].n;
                for (int q = 0; q < 3; ++q) {
                    lacc.mn[q] = std::min(lacc.mn[q], bins[b].mn[q]);
                    lacc.mx[q] = std::max(lacc.mx[q], bins[b].mx[q]);
                }
                if (lacc.n == 0 || rightCount[b + 1] == 0) continue;
                float cost = area(lacc.mn, lacc.mx) * lacc.n + rightArea[b + 1] * rightCount[b + 1];
                if (cost < bestCost) {
                    bestCost = cost;
                    bestAxis = k;
                    bestBin = b;
                }
            }
        }
        auto b = items.begin() + t.first;
        int half = t.count / 2;
        if (bestAxis >= 0) {
            float extent = cmx[bestAxis] - cmn[bestAxis];
            float lo = cmn[bestAxis];
            int ax = bestAxis, split = bestBin;
            auto mid = std::partition(b, b + t.count, [&](const Collider::Handle* h) {
                float c = 0.5f * (h->world.aabbMin[ax] + h->world.aabbMax[ax]);
                return std::min(kBins - 1, static_cast<int>((c - lo) / extent * kBins)) <= split;
            });
            half = static_cast<int>(mid - b);
        }
        if (half <= 0 || half >= t.count) {
            int axis = 0;
            for (int k = 1; k < 3; ++k)
                if (cmx[k] - cmn[k] > cmx[axis] - cmn[axis]) axis = k;
            half = t.count / 2;
            std::nth_element(b, b + half, b + t.count, [axis](const Collider::Handle* x, const Collider::Handle* y) {
                return x->world.aabbMin[axis] + x->world.aabbMax[axis] <
                       y->world.aabbMin[axis] + y->world.aabbMax[axis];
            });
        }
        int left = static_cast<int>(nodes.size());
        nodes[t.node].left = left;
        nodes.push_back({});
        nodes.push_back({});
        tasks.push_back({left, t.first, half});
        tasks.push_back({left + 1, t.first + half, t.count - half});
    }
    boxes.resize(items.size() * 6);
    for (std::size_t i = 0; i < items.size(); ++i) {
        const auto& w = items[i]->world;
        float* b = &boxes[i * 6];
        b[0] = w.aabbMin.x, b[1] = w.aabbMin.y, b[2] = w.aabbMin.z;
        b[3] = w.aabbMax.x, b[4] = w.aabbMax.y, b[5] = w.aabbMax.z;
    }
}

void PhysicsWorld::Impl::EnsureTree() {
    if (!treeDirty) return;
    treeDirty = false;
    std::vector<H*> still;
    moving.clear();
    for (H* h : handles) {
        if (!h->body && !h->attached && !h->moved && !h->badPose) {
            h->inTree = true;
            still.push_back(h);
        } else {
            h->inTree = false;
            moving.push_back(h);
        }
    }
    tree.Build(std::move(still));
}

template <class F>
void PhysicsWorld::Impl::Traverse(Vec3 o, Vec3 d, float maxT, float R, F&& visit) {
    EnsureTree();
    float org[3] = {o.x, o.y, o.z};
    float inv[3];
    bool parallel[3];
    for (int k = 0; k < 3; ++k) {
        float dk = d[k];
        parallel[k] = std::fabs(dk) <= 1e-12f;
        inv[k] = parallel[k] ? 0.0f : 1.0f / dk;
    }
    const bool anyParallel = parallel[0] || parallel[1] || parallel[2];
    // Entry distance into a box grown by R, within [0, limit]. Branch-free over the axes; a ray in
    // an axis plane (rare) is inside that slab for its whole length, or never.
    auto slab = [&](const float* mn, const float* mx, float limit, float& enter) __attribute__((always_inline)) {
        float t0 = 0, t1 = limit;
        for (int k = 0; k < 3; ++k) {
            float a = (mn[k] - R - org[k]) * inv[k], b = (mx[k] + R - org[k]) * inv[k];
            float lo = std::min(a, b), hi = std::max(a, b);
            if (anyParallel && parallel[k]) {
                bool inside = org[k] >= mn[k] - R && org[k] <= mx[k] + R;
                lo = inside ? -Mathf::Infinity : Mathf::Infinity;
                hi = -lo;
            }
            t0 = std::max(t0, lo);
            t1 = std::min(t1, hi);
        }
        enter = t0;
        return t0 <= t1;
    };
    if (!tree.nodes.empty()) {
        struct Entry {
            int node;
            float t;
        };
        Entry stack[96];
        int top = 0;
        float t;
        if (slab(tree.nodes[0].mn, tree.nodes[0].mx, maxT, t)) stack[top++] = {0, t};
        while (top > 0) {
            Entry e = stack[--top];
            if (e.t > maxT) continue;
            const QueryTree::Node& n = tree.nodes[e.node];
            if (n.left < 0) {
                for (int i = n.first; i < n.first + n.count; ++i) {
                    const float* box = &tree.boxes[static_cast<std::size_t>(i) * 6];
                    float ti;
                    if (n.count == 1 || slab(box, box + 3, maxT, ti)) maxT = visit(*tree.items[i], maxT);
                }
                continue;
            }
            const QueryTree::Node& l = tree.nodes[n.left];
            const QueryTree::Node& r = tree.nodes[n.left + 1];
            float tl, tr;
            bool hl = slab(l.mn, l.mx, maxT, tl), hr = slab(r.mn, r.mx, maxT, tr);
            if (top + 2 > 96) {  // degenerate tree: fall back to visiting everything below
                for (int i = 0; i < static_cast<int>(tree.items.size()); ++i) maxT = visit(*tree.items[i], maxT);
                top = 0;
                break;
            }
            if (hl && hr) {
                if (tl <= tr) {
                    stack[top++] = {n.left + 1, tr};
                    stack[top++] = {n.left, tl};
                } else {
                    stack[top++] = {n.left, tl};
                    stack[top++] = {n.left + 1, tr};
                }
            } else if (hl) {
                stack[top++] = {n.left, tl};
            } else if (hr) {
                stack[top++] = {n.left + 1, tr};
            }
        }
    }
    for (H* h : moving) {
        float mn[3] = {h->world.aabbMin.x, h->world.aabbMin.y, h->world.aabbMin.z};
        float mx[3] = {h->world.aabbMax.x, h->world.aabbMax.y, h->world.aabbMax.z};
        float t;
        if (slab(mn, mx, maxT, t)) maxT = visit(*h, maxT);
    }
}

bool PhysicsWorld::Impl::Accepts(const H& h, std::uint32_t mask, QueryTriggers t) const {
    if (!h.collider || h.badPose) return false;
    int layer = h.object->layer;
    if (layer < 0 || layer > 31 || !(mask & (1u << layer))) return false;
    if (h.builtTrigger) {
        if (t == QueryTriggers::Ignore) return false;
        if (t == QueryTriggers::UseGlobal && !self->queriesHitTriggers) return false;
    }
    if (h.world.kind == ColliderShape::Mesh && !h.meshValid) return false;
    return true;
}

bool PhysicsWorld::Impl::CastHandle(H& h, Vec3 o, Vec3 d, float maxT, float R, shapes::CastHit& out, int& triangle) {
    triangle = -1;
    if (h.world.kind != ColliderShape::Mesh) return shapes::Cast(h.world, o, d, maxT, R, out);
    if (!h.object3d || !h.shape) return false;
    float len = std::min(maxT, 1e5f);
    btVector3 from = ToBt(o), to = ToBt(o + d * len);
    if (R <= 0) {
        MeshRayCallback cb(from, to);
        cb.m_flags |= btTriangleRaycastCallback::kF_FilterBackfaces;
        btTransform tf, tt;
        tf.setIdentity();
        tt.setIdentity();
        tf.setOrigin(from);
        tt.setOrigin(to);
        btCollisionWorld::rayTestSingle(tf, tt, h.object3d, h.shape.get(), h.object3d->getWorldTransform(), cb);
        if (!cb.hasHit()) return false;
        out.t = cb.m_closestHitFraction * len;
        out.point = FromBt(cb.m_hitPointWorld);
        out.normal = FromBt(cb.m_hitNormalWorld).normalized();
        triangle = cb.triangle;
        return true;
    }
    btSphereShape sphere(R);
    btTransform tf, tt;
    tf.setIdentity();
    tt.setIdentity();
    tf.setOrigin(from);
    tt.setOrigin(to);
    btCollisionWorld::ClosestConvexResultCallback cb(from, to);
    btCollisionWorld::objectQuerySingle(&sphere, tf, tt, h.object3d, h.shape.get(), h.object3d->getWorldTransform(), cb,
                                        0);
    if (!cb.hasHit() || cb.m_closestHitFraction <= 0) return false;
    out.t = cb.m_closestHitFraction * len;
    out.point = FromBt(cb.m_hitPointWorld);
    out.normal = FromBt(cb.m_hitNormalWorld).normalized();
    return true;
}

// ---------------------------------------------------------------- building

Pose PhysicsWorld::Impl::ReadPose(const GameObject& o) const {
    const Transform& t = o.transform();
    if (!t.parent()) return {t.localPosition, t.localRotation, t.localScale};
    return {t.position(), t.rotation(), t.lossyScale()};
}

namespace {
bool FinitePose(const Pose& p) {
    return Finite(p.position) && Finite(p.scale) && std::isfinite(p.rotation.x) && std::isfinite(p.rotation.y) &&
           std::isfinite(p.rotation.z) && std::isfinite(p.rotation.w);
}
}  // namespace

void PhysicsWorld::Impl::UpdateWorldShape(H& h, const Pose& p) {
    if (!FinitePose(p)) {
        // A script put the object at a position that is not a number: keep the collider out of
        // queries and the simulation until it is back somewhere real.
        if (!h.badPose && h.collider)
            LogError("physics: '" + h.collider->ObjectPath() +
                     "' has a position, rotation or scale that is not a "
                     "finite number; its collider is left out until it has one");
        h.badPose = true;
        h.pose = p;
        return;
    }
    h.badPose = false;
    h.pose = p;
    MakeWorldShape(*h.collider, p, h.world, h.offset);
    if (!Finite(h.world.aabbMin) || !Finite(h.world.aabbMax)) {
        if (h.collider && !h.badSizeLogged)
            LogError("physics: " + h.collider->Component::Describe() +
                     " has a size or centre that is not a finite number; " + "it is left out until it has one");
        h.badSizeLogged = true;
        h.badPose = true;
        return;
    }
    h.badSizeLogged = false;
    if (h.world.kind == ColliderShape::Mesh && h.object3d && h.shape) {
        btVector3 mn, mx;
        h.shape->getAabb(MakeBt(p.position, p.rotation), mn, mx);
        h.world.aabbMin = FromBt(mn);
        h.world.aabbMax = FromBt(mx);
    }
}

void PhysicsWorld::Impl::PlaceOwn(H& h) {
    if (!h.own || h.badPose) return;
    Vec3 origin = h.world.kind == ColliderShape::Mesh ? h.pose.position : h.world.center;
    h.own->setWorldTransform(MakeBt(origin, h.pose.rotation));
    if (h.added) world->updateSingleAabb(h.own.get());
}

namespace {
// Bit for bit, so a value that is not a number still counts as unchanged.
bool Same(Vec3 a, Vec3 b) { return std::memcmp(&a, &b, sizeof(Vec3)) == 0; }
}  // namespace

bool PhysicsWorld::Impl::ShapeChanged(const H& h) const {
    const Collider& c = *h.collider;
    return c.shapeVersion() != h.shapeVersion || !Same(DimsOf(c), h.dims) || !Same(c.center, h.builtCenter) ||
           c.isTrigger != h.builtTrigger;
}

void PhysicsWorld::Impl::BuildShape(H& h) {
    Collider& c = *h.collider;
    h.shapeVersion = c.shapeVersion();
    h.dims = DimsOf(c);
    h.builtCenter = c.center;
    h.builtTrigger = c.isTrigger;
    UpdateWorldShape(h, ReadPose(*h.object));
    h.shape.reset();
    h.meshArray.reset();
    h.meshValid = false;
    const auto& w = h.world;
    switch (w.kind) {
        case ColliderShape::Box:
            h.shape = std::make_unique<btBoxShape>(ToBt(w.half));
            break;
        case ColliderShape::Sphere:
            h.shape = std::make_unique<btSphereShape>(w.radius);
            break;
        case ColliderShape::Capsule: {
            float halfSeg = (w.b - w.a).magnitude() * 0.5f;
            int dir = Mathf::Clamp(static_cast<CapsuleCollider&>(c).direction, 0, 2);
            if (halfSeg <= 1e-6f)
                h.shape = std::make_unique<btSphereShape>(w.radius);
            else if (dir == 0)
                h.shape = std::make_unique<btCapsuleShapeX>(w.radius, 2 * halfSeg);
            else if (dir == 2)
                h.shape = std::make_unique<btCapsuleShapeZ>(w.radius, 2 * halfSeg);
            else
                h.shape = std::make_unique<btCapsuleShape>(w.radius, 2 * halfSeg);
            break;
        }
        case ColliderShape::Mesh: {
            auto& m = static_cast<MeshCollider&>(c);
            std::string why = m.Validate();
            if (!why.empty()) {
                LogError("MeshCollider on '" + c.ObjectPath() + "': " + why);
                break;
            }
            if (m.triangles.empty()) break;
            h.meshVertices.clear();
            for (Vec3 v : m.vertices) {
                Vec3 s = Vec3::Scale(v, h.pose.scale);
                h.meshVertices.insert(h.meshVertices.end(), {s.x, s.y, s.z});
            }
            h.meshIndices = m.triangles;
            btIndexedMesh im;
            im.m_numTriangles = static_cast<int>(h.meshIndices.size() / 3);
            im.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(h.meshIndices.data());
            im.m_triangleIndexStride = 3 * sizeof(int);
            im.m_numVertices = static_cast<int>(m.vertices.size());
            im.m_vertexBase = reinterpret_cast<const unsigned char*>(h.meshVertices.data());
            im.m_vertexStride = 3 * sizeof(btScalar);
            h.meshArray = std::make_unique<btTriangleIndexVertexArray>();
            h.meshArray->addIndexedMesh(im, PHY_INTEGER);
            h.shape = std::make_unique<btBvhTriangleMeshShape>(h.meshArray.get(), true);
            h.meshValid = true;
            break;
        }
    }
    if (h.shape && w.kind != ColliderShape::Mesh) h.shape->setMargin(std::min(0.04f, 0.2f * MaxAbs(w.half) + 0.001f));
    if (h.shape && w.kind == ColliderShape::Mesh) UpdateWorldShape(h, h.pose);
}

void PhysicsWorld::Impl::Readd(btCollisionObject* o, int group) {
    if (auto* rb = btRigidBody::upcast(o)) {
        world->removeRigidBody(rb);
        world->addRigidBody(rb, group, MaskOf(group));
    } else {
        world->removeCollisionObject(o);
        world->addCollisionObject(o, group, MaskOf(group));
    }
}

namespace {
Rigidbody* BodyInWorld(const GameObject& o) {
    for (auto& c : o.components())
        if (auto* rb = dynamic_cast<Rigidbody*>(c.get()); rb && rb->state()->inWorld) return rb;
    return nullptr;
}
Rigidbody* AttachedInWorld(const GameObject& o) {
    for (const GameObject* g = &o; g; g = g->transform().parent() ? &g->transform().parent()->gameObject() : nullptr)
        if (auto* rb = BodyInWorld(*g)) return rb;
    return nullptr;
}
// The collider handles of `o` and, for a body, of the descendants it carries (down to bodies of their own).
void GroupHandles(const GameObject& o, bool withChildren, std::vector<H*>& out, bool top = true) {
    if (!top && BodyInWorld(o)) return;
    for (auto& comp : o.components())
        if (auto* c = dynamic_cast<Collider*>(comp.get()); c && c->handle()) out.push_back(c->handle());
    if (withChildren)
        for (GameObject* child : o.transform().children()) GroupHandles(*child, true, out, false);
}
}  // namespace

void PhysicsWorld::Impl::DetachHandles(const std::vector<H*>& hs) {
    for (H* h : hs) {
        if (h->added && h->own) world->removeCollisionObject(h->own.get());
        h->added = false;
        h->own.reset();
        h->object3d = nullptr;
        h->body = nullptr;
    }
}

void PhysicsWorld::Impl::DetachBody(Rigidbody& rb) {
    auto& st = *rb.state();
    if (st.body) {
        if (st.simulated) {
            st.velocity = FromBt(st.body->getLinearVelocity());
            st.angular = FromBt(st.body->getAngularVelocity());
        }
        if (st.added) world->removeRigidBody(st.body.get());
    }
    st.added = false;
    st.body.reset();
    st.motion.reset();
    st.compound.reset();
    st.parts.clear();
    st.shapeOf = nullptr;
}

void PhysicsWorld::Impl::AttachOwn(H& h, Rigidbody* attached) {
    h.own = std::make_unique<btCollisionObject>();
    h.own->setCollisionShape(h.shape.get());
    h.own->setUserPointer(&h);
    h.object3d = h.own.get();
    int flags = 0;
    if (h.builtTrigger) {
        h.group = kGroupTrigger;
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    } else {
        h.group = (attached || h.moved) ? kGroupKinematic : kGroupStatic;
    }
    bool follows = attached || h.moved;
    flags |= follows ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    h.own->setCollisionFlags(flags);
    h.own->setActivationState(follows ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    if (h.badPose) return;  // joins the simulation once it has a real pose
    PlaceOwn(h);
    world->addCollisionObject(h.own.get(), h.group, MaskOf(h.group));
    h.added = true;
}

void PhysicsWorld::Impl::RebuildObject(GameObject& o) {
    treeDirty = true;
    Rigidbody* rb = AttachedInWorld(o);
    std::vector<H*> hs;
    if (!rb) {
        GroupHandles(o, false, hs);
        DetachHandles(hs);
        for (H* h : hs) {
            BuildShape(*h);
            h->attached = nullptr;
            if (h->shape) AttachOwn(*h, nullptr);
        }
        return;
    }
    auto& st = *rb->state();
    GameObject& bo = *st.object;
    GroupHandles(bo, true, hs);
    DetachHandles(hs);
    DetachBody(*rb);
    for (H* h : hs) {
        BuildShape(*h);
        h->attached = rb;
    }
    // A simulated body takes every solid collider it carries (a compound when there are several or
    // they sit on children); a kinematic one takes the first on its own object, and the rest follow
    // their own transforms (animated hit boxes). Meshes do not simulate.
    std::vector<H*> parts;
    bool dynamic = !rb->isKinematic;
    if (dynamic)
        for (H* h : hs)
            if (h->shape && !h->builtTrigger && !h->badPose) {
                parts.push_back(h);
                if (h->world.kind == ColliderShape::Mesh) dynamic = false;
            }
    if (!dynamic) {
        parts.clear();
        for (H* h : hs)
            if (h->shape && !h->builtTrigger && !h->badPose && h->object == &bo) {
                parts.push_back(h);
                break;
            }
    }
    for (H* h : hs)
        if (h->shape && std::find(parts.begin(), parts.end(), h) == parts.end()) AttachOwn(*h, rb);
    st.simulated = dynamic;
    st.parts = parts;

    Pose p = ReadPose(bo);
    H* sh = parts.empty() ? nullptr : parts.front();
    st.shapeOf = sh;
    btCollisionShape* shape = nullptr;
    Vec3 offset{};
    if (parts.empty()) {
        if (!st.empty) st.empty = std::make_unique<btEmptyShape>();
        shape = st.empty.get();
    } else if (parts.size() == 1 && sh->object == &bo) {
        shape = sh->shape.get();
        offset = sh->offset;
    } else {
        // The body's origin sits at the parts' centre of mass (by bounding volume), so it balances
        // on them; the object is that far from it.
        st.compound = std::make_unique<btCompoundShape>();
        Quat inv = p.rotation.inverse();
        std::vector<Vec3> local;
        Vec3 com{};
        float total = 0;
        for (H* h : parts) {
            Vec3 c = h->world.kind == ColliderShape::Mesh ? h->pose.position : h->world.center;
            local.push_back(inv * (c - p.position));
            Vec3 e = h->world.aabbMax - h->world.aabbMin;
            float v = std::max(e.x * e.y * e.z, 1e-6f);
            com += local.back() * v;
            total += v;
        }
        com = com / total;
        for (std::size_t i = 0; i < parts.size(); ++i)
            st.compound->addChildShape(MakeBt(local[i] - com, (inv * parts[i]->pose.rotation).normalized()),
                                       parts[i]->shape.get());
        st.comLocal = com;
        offset = p.rotation * com;
        shape = st.compound.get();
    }
    float mass = SafeMass(rb->mass);
    btVector3 inertia(0, 0, 0);
    if (st.simulated) {
        if (sh)
            shape->calculateLocalInertia(mass, inertia);
        else
            inertia = btVector3(mass, mass, mass) * 0.4f;
    }
    st.motion = std::make_unique<btDefaultMotionState>(MakeBt(p.position + offset, p.rotation));
    btRigidBody::btRigidBodyConstructionInfo info(st.simulated ? mass : 0, st.motion.get(), shape, inertia);
    info.m_friction = 0.6f;
    info.m_restitution = 0.0f;
    st.body = std::make_unique<btRigidBody>(info);
    st.body->setUserPointer(sh);
    int group = st.simulated ? kGroupDynamic : kGroupKinematic;
    for (H* h : parts) {
        h->body = rb;
        h->object3d = st.body.get();
        h->group = group;
        h->added = true;
    }
    if (!st.simulated) {
        st.body->setCollisionFlags(st.body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        st.body->setActivationState(DISABLE_DEACTIVATION);
    }
    if (!rb->useGravity) st.body->setFlags(st.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    world->addRigidBody(st.body.get(), group, MaskOf(group));
    st.added = true;
    if (!rb->useGravity) st.body->setGravity(btVector3(0, 0, 0));
    if (rb->freezeRotation) st.body->setAngularFactor(0);
    st.body->setDamping(0, 0);
    if (st.simulated) {
        st.body->setLinearVelocity(ToBt(st.velocity));
        st.body->setAngularVelocity(ToBt(st.angular));
    } else {
        // A kinematic body starts from rest when it simulates again.
        st.velocity = {};
        st.angular = {};
    }
    st.appliedMass = rb->mass;
    st.appliedKinematic = rb->isKinematic;
    st.appliedFreeze = rb->freezeRotation;
    st.written = p;
    st.hasWritten = true;
}

void PhysicsWorld::Impl::RemoveHandle(H& h, bool colliderAlive) {
    DropPairsOf(h.id);
    if (h.added && h.own) world->removeCollisionObject(h.own.get());
    h.added = false;
    Rigidbody* body = h.body;
    GameObject* object = h.object;
    if (colliderAlive && h.collider) h.collider->SetHandle(nullptr);
    h.collider = nullptr;
    std::size_t i = h.index;
    handles[i] = handles.back();
    handles[i]->index = i;
    owned[i].swap(owned.back());
    handles.pop_back();
    std::unique_ptr<H> dead = std::move(owned.back());
    owned.pop_back();
    treeDirty = true;
    // A body that lost its shape takes another collider of its object, or none.
    if (body && colliderAlive) {
        DetachBody(*body);
        RebuildObject(*object);
    } else if (body) {
        auto& st = *body->state();
        if (st.body) {
            if (st.added) world->removeRigidBody(st.body.get());
            st.added = false;
            st.body->setUserPointer(nullptr);
            if (!st.empty) st.empty = std::make_unique<btEmptyShape>();
            st.body->setCollisionShape(st.empty.get());
        }
        st.compound.reset();
        std::erase(st.parts, &h);
        for (H* other : st.parts) other->body = nullptr;
        st.parts.clear();
        st.shapeOf = nullptr;
    }
}

void PhysicsWorld::Impl::ForgetBody(Rigidbody& rb) {
    auto& st = *rb.state();
    if (st.body && st.added) world->removeRigidBody(st.body.get());
    st.added = false;
    st.inWorld = false;
    std::erase(bodies, &rb);
    for (H* h : handles) {
        if (h->body == &rb) {
            h->body = nullptr;
            h->object3d = nullptr;
            h->added = false;
        }
        if (h->attached == &rb) h->attached = nullptr;
    }
    st.shapeOf = nullptr;
    st.body.reset();
    st.motion.reset();
    st.world = nullptr;
    treeDirty = true;
}

void PhysicsWorld::Impl::DropPairsOf(std::uint32_t id) {
    for (auto it = touching.begin(); it != touching.end();) {
        std::uint32_t a = static_cast<std::uint32_t>(it->first >> 32), b = static_cast<std::uint32_t>(it->first);
        if (a == id || b == id)
            it = touching.erase(it);
        else
            ++it;
    }
}

void PhysicsWorld::Impl::RefreshFresh() {
    if (fresh.empty()) return;
    auto list = std::move(fresh);
    fresh.clear();
    for (auto& w : list) {
        auto sp = w.lock();
        if (!sp) continue;
        auto* c = static_cast<Collider*>(sp.get());
        if (!c->handle()) continue;
        H& h = *c->handle();
        if (ShapeChanged(h) || !(ReadPose(*h.object) == h.pose)) RebuildObject(*h.object);
    }
}

// ---------------------------------------------------------------- stepping

void PhysicsWorld::Impl::PrepareBody(Rigidbody& rb, float dt) {
    auto& st = *rb.state();
    if (!st.body || !st.simulated) return;
    btRigidBody& b = *st.body;
    if (rb.mass != st.appliedMass) {
        float m = SafeMass(rb.mass);
        btVector3 inertia(m * 0.4f, m * 0.4f, m * 0.4f);
        if (st.shapeOf) b.getCollisionShape()->calculateLocalInertia(m, inertia);
        b.setMassProps(m, inertia);
        b.updateInertiaTensor();
        st.appliedMass = rb.mass;
    }
    bool gravityOff = (b.getFlags() & BT_DISABLE_WORLD_GRAVITY) != 0;
    if (gravityOff == rb.useGravity) {
        if (rb.useGravity) {
            b.setFlags(b.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
            b.setGravity(world->getGravity());
        } else {
            b.setFlags(b.getFlags() | BT_DISABLE_WORLD_GRAVITY);
            b.setGravity(btVector3(0, 0, 0));
        }
        b.activate(true);
    }
    if (rb.freezeRotation != st.appliedFreeze) {
        b.setAngularFactor(rb.freezeRotation ? 0 : 1);
        if (rb.freezeRotation) b.setAngularVelocity(btVector3(0, 0, 0));
        st.appliedFreeze = rb.freezeRotation;
    }
    if (rb.drag > 0) b.setLinearVelocity(b.getLinearVelocity() * (1.0f / (1.0f + rb.drag * dt)));
    if (rb.angularDrag > 0) b.setAngularVelocity(b.getAngularVelocity() * (1.0f / (1.0f + rb.angularDrag * dt)));
    if (!(st.force == Vec3{}) || !(st.torque == Vec3{})) {
        b.applyCentralForce(ToBt(st.force));
        b.applyTorque(ToBt(st.torque));
        b.activate(true);
        st.force = {};
        st.torque = {};
    }
    st.preStepVelocity = FromBt(b.getLinearVelocity());
}

void PhysicsWorld::Impl::WriteBack(Rigidbody& rb) {
    auto& st = *rb.state();
    if (!st.body || !st.simulated || !st.object) return;
    const btTransform& t = st.body->getWorldTransform();
    Quat rot = FromBt(t.getRotation()).normalized();
    Vec3 origin = FromBt(t.getOrigin());
    H* sh = st.shapeOf;
    Vec3 local = st.compound ? st.comLocal : (sh ? Vec3::Scale(sh->collider->center, sh->pose.scale) : Vec3{});
    Transform& tr = st.object->transform();
    tr.SetPosition(origin - rot * local);
    if (!rb.freezeRotation) tr.SetRotation(rot);
    st.written = ReadPose(*st.object);
    st.hasWritten = true;
    UpdateParts(st);
}

void PhysicsWorld::Impl::UpdateParts(Rigidbody::State& st) {
    for (H* h : st.parts) UpdateWorldShape(*h, h->object == st.object ? st.written : ReadPose(*h->object));
}

void PhysicsWorld::Impl::SyncAll(float dt, bool stepping) {
    // Colliders that joined since the last step take their pose as placed, without counting as moved.
    RefreshFresh();
    std::vector<GameObject*> rebuild;
    for (Rigidbody* rb : bodies) {
        auto& st = *rb->state();
        if (rb->isKinematic != st.appliedKinematic) {
            rebuild.push_back(st.object);
            continue;
        }
        if (st.hasTarget || st.hasTargetRot) {
            Transform& t = st.object->transform();
            if (st.hasTarget) t.SetPosition(st.targetPos);
            if (st.hasTargetRot) t.SetRotation(st.targetRot);
            st.hasTarget = st.hasTargetRot = false;
        }
        if (!st.body) continue;
        Pose p = ReadPose(*st.object);
        if (st.hasWritten && p == st.written) continue;
        if (!FinitePose(p)) continue;  // the collider reports it; the body stays where it was
        H* sh = st.compound ? nullptr : st.shapeOf;
        if (sh && !(p.scale == sh->pose.scale)) {
            rebuild.push_back(st.object);
            continue;
        }
        Vec3 offset = sh ? p.rotation * Vec3::Scale(sh->collider->center, p.scale)
                         : (st.compound ? p.rotation * st.comLocal : Vec3{});
        btTransform t = MakeBt(p.position + offset, p.rotation);
        if (st.simulated) {
            st.body->setWorldTransform(t);
            st.body->setInterpolationWorldTransform(t);
            st.body->activate(true);
            world->updateSingleAabb(st.body.get());
        } else {
            st.motion->setWorldTransform(t);
            if (!stepping) {
                st.body->setWorldTransform(t);
                world->updateSingleAabb(st.body.get());
            }
        }
        st.written = p;
        st.hasWritten = true;
        UpdateParts(st);
    }
    for (H* h : handles) {
        if (ShapeChanged(*h)) {
            rebuild.push_back(h->object);
            continue;
        }
        if (h->body) continue;  // the body loop above moved it
        Pose p = ReadPose(*h->object);
        if (p == h->pose) continue;
        if (!(p.scale == h->pose.scale) || h->world.kind == ColliderShape::Mesh) {
            if (!h->attached) h->moved = true;
            rebuild.push_back(h->object);
            continue;
        }
        bool wasBad = h->badPose;
        UpdateWorldShape(*h, p);
        if (h->badPose) {
            treeDirty = true;
            continue;
        }
        if (wasBad) {  // back at a real pose: join again from scratch
            rebuild.push_back(h->object);
            continue;
        }
        PlaceOwn(*h);
        if (!h->attached && !h->moved) {
            // Static geometry moved by code: from now on it follows its transform as a kinematic collider.
            h->moved = true;
            treeDirty = true;
            if (h->own) {
                h->own->setCollisionFlags((h->own->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                                          btCollisionObject::CF_KINEMATIC_OBJECT);
                h->own->setActivationState(DISABLE_DEACTIVATION);
                if (h->group == kGroupStatic) h->group = kGroupKinematic;
                if (h->added) Readd(h->own.get(), h->group);
            }
        }
    }
    std::sort(rebuild.begin(), rebuild.end());
    rebuild.erase(std::unique(rebuild.begin(), rebuild.end()), rebuild.end());
    for (GameObject* o : rebuild) RebuildObject(*o);
    if (stepping)
        for (Rigidbody* rb : bodies) PrepareBody(*rb, dt);
}

void PhysicsWorld::Impl::CollectContacts() {
    std::unordered_map<std::uint64_t, PairInfo> now;
    int n = dispatcher->getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
        int count = m->getNumContacts();
        if (count == 0) continue;
        H* h0 = HandleOf(m->getBody0());
        H* h1 = HandleOf(m->getBody1());
        if (!h0 || !h1 || !h0->collider || !h1->collider) continue;
        int touchAt = -1;
        for (int j = 0; j < count && touchAt < 0; ++j)
            if (m->getContactPoint(j).getDistance() <= 0.01f) touchAt = j;
        if (touchAt < 0) continue;
        // On a compound body the contact names the part.
        auto part = [](H* h, int index) {
            if (!h->body) return h;
            auto& st = *h->body->state();
            if (!st.compound || index < 0 || index >= static_cast<int>(st.parts.size())) return h;
            return st.parts[static_cast<std::size_t>(index)];
        };
        h0 = part(h0, m->getContactPoint(touchAt).m_index0);
        h1 = part(h1, m->getContactPoint(touchAt).m_index1);
        if (!h0->collider || !h1->collider) continue;
        std::uint64_t key = Key(h0->id, h1->id);
        if (now.count(key)) continue;
        bool swap = h0->id > h1->id;
        H* a = swap ? h1 : h0;
        H* b = swap ? h0 : h1;
        PairInfo& p = now[key];
        p.a = a->weak;
        p.b = b->weak;
        p.trigger = a->builtTrigger || b->builtTrigger;
        auto vel = [](H* h) {
            if (h->body && h->body->state()->simulated) return h->body->state()->preStepVelocity;
            return Vec3{};
        };
        p.velocityA = vel(a);
        p.velocityB = vel(b);
        if (p.trigger || touching.count(key)) continue;  // contacts only matter for a new collision
        Ref<Collider> ra(std::static_pointer_cast<Collider>(a->weak.lock()));
        Ref<Collider> rb(std::static_pointer_cast<Collider>(b->weak.lock()));
        for (int j = 0; j < count; ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            ContactPoint cp;
            // Bullet's normal points from body1 towards body0; ours from b towards a.
            Vec3 nrm = FromBt(pt.m_normalWorldOnB);
            cp.normal = swap ? -nrm : nrm;
            cp.point = FromBt(swap ? pt.getPositionWorldOnA() : pt.getPositionWorldOnB());
            cp.separation = pt.getDistance();
            cp.thisCollider = ra;
            cp.otherCollider = rb;
            p.contacts.push_back(cp);
        }
    }
    for (auto& [key, p] : now)
        if (!touching.count(key)) events.push_back({p, true});
    for (auto& [key, p] : touching)
        if (!now.count(key) && p.trigger) events.push_back({p, false});
    touching = std::move(now);
}

// ---------------------------------------------------------------- the module

namespace {
// The most recently created world and its engine: queries find it without a module lookup.
const Engine* gLastEngine = nullptr;
PhysicsWorld* gLastWorld = nullptr;
}  // namespace

PhysicsWorld* PhysicsWorld::CurrentFast(const Engine* e) { return e && e == gLastEngine ? gLastWorld : nullptr; }

PhysicsWorld::PhysicsWorld(Engine& engine) : impl_(std::make_unique<Impl>()) {
    gLastEngine = &engine;
    gLastWorld = this;
    Impl& m = *impl_;
    m.engine = &engine;
    m.self = this;
    m.config = std::make_unique<btDefaultCollisionConfiguration>();
    m.dispatcher = std::make_unique<btCollisionDispatcher>(m.config.get());
    m.broadphase = std::make_unique<btDbvtBroadphase>();
    m.solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    m.world = std::make_unique<btDiscreteDynamicsWorld>(m.dispatcher.get(), m.broadphase.get(), m.solver.get(),
                                                        m.config.get());
    m.world->setForceUpdateAllAabbs(false);
    m.world->setGravity(ToBt(gravity_));
    m.filter = std::make_unique<Filter>(&m);
    m.broadphase->getOverlappingPairCache()->setOverlapFilterCallback(m.filter.get());
}

PhysicsWorld::~PhysicsWorld() {
    if (gLastWorld == this) {
        gLastWorld = nullptr;
        gLastEngine = nullptr;
    }
    Impl& m = *impl_;
    for (Rigidbody* rb : m.bodies) {
        auto& st = *rb->state();
        if (st.body && st.added) m.world->removeRigidBody(st.body.get());
        st.added = false;
        st.body.reset();
        st.motion.reset();
        st.shapeOf = nullptr;
        st.inWorld = false;
        st.world = nullptr;
    }
    for (H* h : m.handles) {
        if (h->added && h->own) m.world->removeCollisionObject(h->own.get());
        h->added = false;
        if (h->collider) h->collider->SetHandle(nullptr);
    }
    m.handles.clear();
    m.owned.clear();
}

PhysicsWorld* PhysicsWorld::Current() {
    // Silent: engines without physics (menus, tools, other modules' tests) may still carry colliders.
    Engine* e = Engine::TryCurrent();
    if (PhysicsWorld* fast = CurrentFast(e)) return fast;
    return e ? e->GetModule<PhysicsWorld>() : nullptr;
}

void PhysicsWorld::FixedStep(float dt) {
    Impl& m = *impl_;
    if (dt <= 0) return;
    m.SyncAll(dt, true);
    m.world->stepSimulation(dt, 0, dt);
    for (Rigidbody* rb : m.bodies) m.WriteBack(*rb);
    m.CollectContacts();
}

namespace {
// The components told about a contact: the collider's object, and its body's object when that differs.
std::vector<std::shared_ptr<Component>> Receivers(Collider& c) {
    std::vector<std::shared_ptr<Component>> out;
    GameObject& o = c.gameObject();
    if (!o.activeInHierarchy()) return out;
    out = o.components();
    if (auto rb = c.attachedRigidbody()) {
        GameObject& bo = rb->gameObject();
        if (&bo != &o)
            for (auto& k : bo.components()) out.push_back(k);
    }
    return out;
}
}  // namespace

void PhysicsWorld::AfterPhysics() {
    Impl& m = *impl_;
    if (m.events.empty()) return;
    auto events = std::move(m.events);
    m.events.clear();
    for (auto& ev : events) {
        auto sa = ev.pair.a.lock(), sb = ev.pair.b.lock();
        if (!sa || !sb) continue;
        auto* ca = static_cast<Collider*>(sa.get());
        auto* cb = static_cast<Collider*>(sb.get());
        if (ev.enter && (!ca->inWorld() || !cb->inWorld())) continue;
        if (ev.pair.trigger) {
            const char* what = ev.enter ? "OnTriggerEnter" : "OnTriggerExit";
            for (auto [self, other] : {std::pair{ca, cb}, std::pair{cb, ca}}) {
                for (auto& k : Receivers(*self)) {
                    if (!k->gameObject().activeInHierarchy()) break;
                    m.engine->Guard(*k, what, [&] {
                        if (ev.enter)
                            k->OnTriggerEnter(*other);
                        else
                            k->OnTriggerExit(*other);
                    });
                }
            }
            continue;
        }
        for (int side = 0; side < 2; ++side) {
            Collider* self = side == 0 ? ca : cb;
            Collider* other = side == 0 ? cb : ca;
            Collision col;
            col.collider = Ref<Collider>(std::static_pointer_cast<Collider>(side == 0 ? sb : sa));
            col.gameObject = other->gameObject().ref();
            col.rigidbody = other->attachedRigidbody();
            col.relativeVelocity =
                side == 0 ? ev.pair.velocityA - ev.pair.velocityB : ev.pair.velocityB - ev.pair.velocityA;
            for (const ContactPoint& cp : ev.pair.contacts) {
                ContactPoint c = cp;
                if (side == 1) {
                    c.normal = -c.normal;
                    std::swap(c.thisCollider, c.otherCollider);
                }
                col.contacts.push_back(c);
            }
            for (auto& k : Receivers(*self)) {
                if (!k->gameObject().activeInHierarchy()) break;
                m.engine->Guard(*k, "OnCollisionEnter", [&] { k->OnCollisionEnter(col); });
            }
        }
    }
}

void PhysicsWorld::BeforeSceneUnload() {
    impl_->events.clear();
    impl_->touching.clear();
}

void PhysicsWorld::Add(Collider& c) {
    Impl& m = *impl_;
    if (c.handle()) return;
    auto h = std::make_unique<H>();
    h->owner = &m;
    h->collider = &c;
    h->weak = c.weak_from_this();
    h->object = &c.gameObject();
    h->id = c.id();
    h->index = m.handles.size();
    H* raw = h.get();
    m.handles.push_back(raw);
    m.owned.push_back(std::move(h));
    c.SetHandle(raw);
    m.fresh.push_back(raw->weak);
    m.RebuildObject(*raw->object);
}

void PhysicsWorld::Remove(Collider& c) {
    if (!c.handle()) return;
    impl_->RemoveHandle(*c.handle(), true);
}

void PhysicsWorld::ColliderDestroyed(Collider& c) {
    Impl& m = *impl_;
    Remove(c);
    auto it = m.ignoredBy.find(c.id());
    if (it == m.ignoredBy.end()) return;
    for (std::uint32_t other : it->second) {
        m.ignored.erase(Impl::Key(c.id(), other));
        auto jt = m.ignoredBy.find(other);
        if (jt != m.ignoredBy.end()) std::erase(jt->second, c.id());
    }
    m.ignoredBy.erase(it);
}

void PhysicsWorld::Add(Rigidbody& rb) {
    Impl& m = *impl_;
    auto& st = *rb.state();
    if (st.inWorld) return;
    st.world = &m;
    st.object = &rb.gameObject();
    st.inWorld = true;
    st.hasWritten = false;
    m.bodies.push_back(&rb);
    // A body above gives up the colliders this one now carries.
    if (Transform* parent = st.object->transform().parent())
        if (Rigidbody* up = AttachedInWorld(parent->gameObject())) m.RebuildObject(*up->state()->object);
    m.RebuildObject(*st.object);
}

void PhysicsWorld::Remove(Rigidbody& rb) {
    Impl& m = *impl_;
    auto& st = *rb.state();
    if (!st.inWorld) return;
    GameObject* o = st.object;
    std::vector<H*> hs;
    GroupHandles(*o, true, hs);
    m.DetachHandles(hs);
    m.DetachBody(rb);
    st.inWorld = false;
    std::erase(m.bodies, &rb);
    st.world = nullptr;
    // Its colliders go to a body above, or stand on their own.
    if (Rigidbody* up = AttachedInWorld(*o)) {
        m.RebuildObject(*up->state()->object);
    } else {
        std::vector<GameObject*> objects;
        for (H* h : hs) objects.push_back(h->object);
        std::sort(objects.begin(), objects.end());
        objects.erase(std::unique(objects.begin(), objects.end()), objects.end());
        for (GameObject* g : objects) m.RebuildObject(*g);
    }
    m.treeDirty = true;
}

namespace {
RaycastHit MakeHit(const H& h, const shapes::CastHit& c, int triangle) {
    RaycastHit r;
    r.collider = Ref<Collider>(std::static_pointer_cast<Collider>(h.weak.lock()));
    r.point = c.point;
    r.normal = c.normal;
    r.distance = c.t;
    r.triangleIndex = triangle;
    return r;
}
}  // namespace

bool PhysicsWorld::Impl::Closest(const char* what, Vec3 origin, Vec3 dir, float maxDist, float R, std::uint32_t mask,
                                 QueryTriggers t, RaycastHit* hit) {
    if (!Prepare(what, origin, dir, maxDist, R)) return false;
    RefreshFresh();
    H* best = nullptr;
    shapes::CastHit bc;
    int btri = -1;
    Traverse(origin, dir, maxDist, R, [&](H& h, float maxT) {
        if (!Accepts(h, mask, t)) return maxT;
        shapes::CastHit c;
        int tri = -1;
        if (CastHandle(h, origin, dir, maxT, R, c, tri) && c.t <= maxT) {
            best = &h;
            bc = c;
            btri = tri;
            return c.t;
        }
        return maxT;
    });
    if (!best) return false;
    if (hit) *hit = MakeHit(*best, bc, btri);
    return true;
}

void PhysicsWorld::Impl::All(const char* what, Vec3 origin, Vec3 dir, float maxDist, float R, std::uint32_t mask,
                             QueryTriggers t, std::vector<RaycastHit>& out) {
    if (!Prepare(what, origin, dir, maxDist, R)) return;
    RefreshFresh();
    Traverse(origin, dir, maxDist, R, [&](H& h, float maxT) {
        if (!Accepts(h, mask, t)) return maxT;
        shapes::CastHit c;
        int tri = -1;
        if (CastHandle(h, origin, dir, maxT, R, c, tri)) out.push_back(MakeHit(h, c, tri));
        return maxT;
    });
}

bool PhysicsWorld::Raycast(const RayQuery& q, RaycastHit* hit) {
    return impl_->Closest("Raycast", q.origin, q.direction, q.maxDistance, 0, q.layerMask, q.triggers, hit);
}
void PhysicsWorld::RaycastAll(const RayQuery& q, std::vector<RaycastHit>& out) {
    impl_->All("RaycastAll", q.origin, q.direction, q.maxDistance, 0, q.layerMask, q.triggers, out);
}
bool PhysicsWorld::SphereCast(const SphereQuery& q, RaycastHit* hit) {
    return impl_->Closest("SphereCast", q.origin, q.direction, q.maxDistance, q.radius, q.layerMask, q.triggers, hit);
}
void PhysicsWorld::SphereCastAll(const SphereQuery& q, std::vector<RaycastHit>& out) {
    impl_->All("SphereCastAll", q.origin, q.direction, q.maxDistance, q.radius, q.layerMask, q.triggers, out);
}

void PhysicsWorld::OverlapSphere(Vec3 p, float r, std::uint32_t mask, QueryTriggers t, std::vector<Ref<Collider>>* out,
                                 bool* any) {
    Impl& m = *impl_;
    if (any) *any = false;
    if (!Finite(p) || !std::isfinite(r) || r < 0) {
        LogError("Physics.OverlapSphere: position must be finite and radius a finite number of at least 0");
        return;
    }
    m.RefreshFresh();
    // A zero-length ray with the sphere's radius visits every candidate whose bounds reach the point.
    m.Traverse(p, {0, 0, 1}, 0, r, [&](H& h, float maxT) {
        if (!m.Accepts(h, mask, t)) return maxT;
        Vec3 c = shapes::ClosestPoint(h.world, p);
        if ((c - p).sqrMagnitude() > r * r) return maxT;
        if (any) *any = true;
        if (out) out->push_back(Ref<Collider>(std::static_pointer_cast<Collider>(h.weak.lock())));
        return maxT;
    });
}

void PhysicsWorld::IgnoreCollision(Collider& a, Collider& b, bool ignore) {
    Impl& m = *impl_;
    if (a.id() == b.id()) return;
    std::uint64_t key = Impl::Key(a.id(), b.id());
    bool was = m.ignored.count(key) > 0;
    if (was == ignore) return;
    if (ignore) {
        m.ignored.insert(key);
        m.ignoredBy[a.id()].push_back(b.id());
        m.ignoredBy[b.id()].push_back(a.id());
    } else {
        m.ignored.erase(key);
        std::erase(m.ignoredBy[a.id()], b.id());
        std::erase(m.ignoredBy[b.id()], a.id());
    }
    m.touching.erase(key);
    // Re-adding one side makes the broadphase ask the filter about its pairs again.
    for (Collider* c : {&a, &b}) {
        H* h = c->handle();
        if (!h || !h->added || !h->object3d) continue;
        m.Readd(h->object3d, h->group);
        break;
    }
}

bool PhysicsWorld::GetIgnoreCollision(const Collider& a, const Collider& b) const {
    return impl_->Ignored(a.id(), b.id());
}

void PhysicsWorld::SetGravity(Vec3 g) {
    gravity_ = g;
    impl_->world->setGravity(ToBt(g));
    for (Rigidbody* rb : impl_->bodies) {
        auto& st = *rb->state();
        if (st.body && rb->useGravity) {
            st.body->setGravity(ToBt(g));
            st.body->activate(true);
        }
    }
}

void PhysicsWorld::SyncTransforms() { impl_->SyncAll(0, false); }

void PhysicsWorld::ComputeShape(const Collider& c, shapes::WorldShape& out) {
    const Transform& t = c.transform();
    Pose p{t.position(), t.rotation(), t.lossyScale()};
    Vec3 offset;
    MakeWorldShape(c, p, out, offset);
}

int PhysicsWorld::colliderCount() const { return static_cast<int>(impl_->handles.size()); }

}  // namespace engine

namespace physics {

void RegisterPhysicsComponents() {
    engine::RegisterComponents<engine::Collider, engine::BoxCollider, engine::SphereCollider, engine::CapsuleCollider,
                               engine::MeshCollider, engine::Rigidbody>();
}

engine::PhysicsWorld& Install(engine::Engine& e) {
    RegisterPhysicsComponents();
    if (auto* w = e.GetModule<engine::PhysicsWorld>()) return *w;
    return e.AddModule<engine::PhysicsWorld>(e);
}

}  // namespace physics
