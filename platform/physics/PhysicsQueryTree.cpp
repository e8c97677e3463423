// The query tree: world shapes of the colliders that never move, in a bounding-volume tree, and
// the per-collider ray and sphere tests queries run on them.
#include "PhysicsWorldShared.h"

namespace physics {

using namespace engine;

using namespace physworld;

// ---------------------------------------------------------------- shapes at their pose

// World shape of a collider at a pose; the offset from the object's position to the shape centre.
void MakeWorldShape(const Collider& c, const Pose& p, shapes::WorldShape& s, Vec3& offset) {
    s.kind = c.shape();
    s.rotation = p.rotation;
    s.inverse = p.rotation.inverse();
    s.axisAligned = NearIdentity(p.rotation);
    // The centre is scaled per axis first and rotated after, so the offset is in world axes. A
    // centre of (0,1,0) with scale (1,2,1), turned 90 degrees about z, gives (-2,0,0).
    offset = p.rotation * Vec3::Scale(c.center, p.scale);
    s.center = p.position + offset;
    switch (s.kind) {
        case ColliderShape::Box:
            // The absolute value keeps the half extents positive under a mirrored scale: size 2 at
            // scale -3 gives a half extent of 3.
            s.half = Abs(Vec3::Scale(static_cast<const BoxCollider&>(c).size, p.scale)) * 0.5f;
            break;
        case ColliderShape::Sphere:
            // A sphere stays a sphere under uneven scale by taking the largest axis: radius 0.5 at
            // scale (1,2,1) becomes 1.
            s.radius = std::fabs(static_cast<const SphereCollider&>(c).radius) * MaxAbs(p.scale);
            break;
        case ColliderShape::Capsule: {
            auto& k = static_cast<const CapsuleCollider&>(c);
            // The direction indexes the scale and picks the axis below, so a value outside 0 to 2
            // must be clamped first.
            int dir = Mathf::Clamp(k.direction, 0, 2);
            Vec3 sc = Abs(p.scale);
            float axisScale = sc[dir];
            float radial = std::max(sc[(dir + 1) % 3], sc[(dir + 2) % 3]);
            s.radius = std::fabs(k.radius) * radial;
            // The height includes both caps, so it can't drop below two radii, or the segment
            // would turn inside out. At unit scale, height 2 and radius 0.5 leave a half segment
            // of 0.5; height 0.5 is raised to 1 and leaves 0, which is a sphere.
            float h = std::max(std::fabs(k.height) * axisScale, 2 * s.radius);
            float halfSeg = h * 0.5f - s.radius;
            Vec3 axis = p.rotation * UnitAxis(dir);
            s.a = s.center - axis * halfSeg;
            s.b = s.center + axis * halfSeg;
            break;
        }
        case ColliderShape::Mesh: {
            // A mesh ignores the collider's centre: its vertices go through the full transform,
            // and the bounds come straight from them. That is why this case returns before the
            // shared bounds update.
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
            // Without vertices the bounds would stay inverted and infinite, so they shrink to the
            // object's position.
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
    // Takes over the handles and reorders them so that every leaf covers one contiguous run of
    // items. An empty list leaves no nodes at all, which Traverse checks for before walking.
    nodes.clear();
    boxes.clear();
    items = std::move(handles);
    if (items.empty()) return;
    // Every split leaves both sides non-empty, so n items need at most 2n - 1 nodes and the vector
    // doesn't grow past this reserve.
    nodes.reserve(items.size() * 2);
    // An explicit stack takes the place of recursion: each task is a node still to be filled and
    // the run of items below it.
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
        // The bounds of the box centres are kept apart from the bounds of the boxes, because items
        // are sorted into sides by centre while the node must enclose them whole.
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
        // Leaves hold one or two items. Their left child isn't written here, and both Refit and
        // Traverse take a negative left as the mark of a leaf.
        if (t.count <= 2) {
            n.first = t.first;
            n.count = t.count;
            continue;
        }
        // Binned surface-area split: fewer boxes visited per ray than a median split.
        constexpr int kBins = 12;
        // An empty bin still has its inverted infinite box, whose area must count as 0. Testing x
        // is enough, since all three axes are inverted together.
        auto area = [](const float* a, const float* b) {
            float x = b[0] - a[0], y = b[1] - a[1], z = b[2] - a[2];
            return x < 0 ? 0.0f : 2 * (x * y + y * z + z * x);
        };
        int bestAxis = -1, bestBin = 0;
        float bestCost = Mathf::Infinity;
        for (int k = 0; k < 3; ++k) {
            float extent = cmx[k] - cmn[k];
            // With all centres at nearly the same place on this axis there is nothing to split,
            // and the division by extent below would blow up.
            if (extent <= 1e-6f) continue;
            struct Bin {
                float mn[3] = {Mathf::Infinity, Mathf::Infinity, Mathf::Infinity};
                float mx[3] = {-Mathf::Infinity, -Mathf::Infinity, -Mathf::Infinity};
                int n = 0;
            } bins[kBins];
            for (int i = t.first; i < t.first + t.count; ++i) {
                const auto& w = items[i]->world;
                float c = 0.5f * (w.aabbMin[k] + w.aabbMax[k]);
                // The centre's position maps to a bin from 0 to 11. With a minimum of 0 and an
                // extent of 6, centre 3 falls in bin 6, while centre 6 would give 12 and is held
                // at 11.
                int b = std::min(kBins - 1, static_cast<int>((c - cmn[k]) / extent * kBins));
                Bin& bin = bins[b];
                ++bin.n;
                for (int q = 0; q < 3; ++q) {
                    bin.mn[q] = std::min(bin.mn[q], w.aabbMin[q]);
                    bin.mx[q] = std::max(bin.mx[q], w.aabbMax[q]);
                }
            }
            // A sweep from the right stores the area and count of bins b to 11 under index b, so
            // the left sweep can price each split without adding up the bins again. Index 0 stays
            // unset because no split reads it.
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
                // Each side costs its surface area times its item count, since a larger box is hit
                // by more rays. A left area of 6 with 3 items and a right area of 10 with 2 cost
                // 18 + 20 = 38.
                float cost = area(lacc.mn, lacc.mx) * lacc.n + rightArea[b + 1] * rightCount[b + 1];
                if (cost < bestCost) {
                    bestCost = cost;
                    bestAxis = k;
                    bestBin = b;
                }
            }
        }
        auto b = items.begin() + t.first;
        // There are at least three items here, so this middle cut leaves both sides non-empty even
        // when no axis gave a split.
        int half = t.count / 2;
        if (bestAxis >= 0) {
            float extent = cmx[bestAxis] - cmn[bestAxis];
            float lo = cmn[bestAxis];
            int ax = bestAxis, split = bestBin;
            // The bin formula must match the one used for pricing, or items would land on another
            // side than the cost was worked out for.
            auto mid = std::partition(b, b + t.count, [&](const Collider::Handle* h) {
                float c = 0.5f * (h->world.aabbMin[ax] + h->world.aabbMax[ax]);
                return std::min(kBins - 1, static_cast<int>((c - lo) / extent * kBins)) <= split;
            });
            half = static_cast<int>(mid - b);
        }
        // A split with an empty side would hand a child the same run again and the loop would
        // never end.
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
        // Children are added as a pair, so the right one is always left + 1 and needs no field.
        // Both come after their parent, which the backward pass in Refit relies on.
        int left = static_cast<int>(nodes.size());
        nodes[t.node].left = left;
        nodes.push_back({});
        nodes.push_back({});
        tasks.push_back({left, t.first, half});
        tasks.push_back({left + 1, t.first + half, t.count - half});
    }
    // The bounds are copied only now, when the order of the items is final: item i owns the six
    // floats from i * 6, minimum first.
    boxes.resize(items.size() * 6);
    for (std::size_t i = 0; i < items.size(); ++i) {
        const auto& w = items[i]->world;
        float* b = &boxes[i * 6];
        b[0] = w.aabbMin.x, b[1] = w.aabbMin.y, b[2] = w.aabbMin.z;
        b[3] = w.aabbMax.x, b[4] = w.aabbMax.y, b[5] = w.aabbMax.z;
    }
}

void PhysicsWorld::Impl::EnsureTree() {
    // Both trees are rebuilt only when something was marked dirty, so many queries in a row pay
    // for one build.
    if (!treeDirty) return;
    treeDirty = false;
    std::vector<H*> still;
    moving.clear();
    for (H* h : handles) {
        // Only a collider with no body that never moved and has a usable pose may enter the static
        // tree, because that tree is never refitted.
        if (!h->body && !h->attached && !h->moved && !h->badPose) {
            h->inTree = true;
            still.push_back(h);
        } else {
            h->inTree = false;
            moving.push_back(h);
        }
    }
    tree.Build(std::move(still));
    BuildMoving();
    movingRefits = 0;
    movingStale = false;
}

void PhysicsWorld::Impl::BuildMoving() {
    std::vector<H*> good;
    good.reserve(moving.size());
    for (H* h : moving)
        if (!h->badPose) good.push_back(h);  // out of queries until its pose is real again
    // The moving tree can hold fewer handles than the moving list, so their indices don't match.
    movingTree.Build(std::move(good));
    movingRefits = 0;
}

void PhysicsWorld::Impl::RefitMoving() {
    if (!movingStale) return;
    movingStale = false;
    // Refitted boxes grow as the movers wander from where the tree grouped them: group them again
    // every couple of seconds of steps.
    if (++movingRefits > 120) {
        BuildMoving();
        return;
    }
    movingTree.Refit();
}

void QueryTree::Refit() {
    // Refit keeps the nodes and the item order and only refreshes bounds. A handle joining or
    // leaving needs a build.
    for (std::size_t i = 0; i < items.size(); ++i) {
        const Collider::Handle& h = *items[i];
        float* b = &boxes[i * 6];
        if (h.badPose) {  // out of queries: a box nothing reaches (a bound that is not a number would spread)
            for (int k = 0; k < 6; ++k) b[k] = 1e30f;
            continue;
        }
        b[0] = h.world.aabbMin.x, b[1] = h.world.aabbMin.y, b[2] = h.world.aabbMin.z;
        b[3] = h.world.aabbMax.x, b[4] = h.world.aabbMax.y, b[5] = h.world.aabbMax.z;
    }
    // Children always come after their parent: one backward pass brings every box up.
    for (std::size_t j = nodes.size(); j-- > 0;) {
        Node& n = nodes[j];
        float mn[3] = {Mathf::Infinity, Mathf::Infinity, Mathf::Infinity}, mx[3] = {-mn[0], -mn[1], -mn[2]};
        auto grow = [&](const float* lo, const float* hi) {
            for (int k = 0; k < 3; ++k) {
                mn[k] = std::min(mn[k], lo[k]);
                mx[k] = std::max(mx[k], hi[k]);
            }
        };
        // Leaves read the copied boxes instead of the handles, so the stand-off box of a bad pose
        // is what reaches the parents.
        if (n.left < 0) {
            for (int i = n.first; i < n.first + n.count; ++i)
                grow(&boxes[static_cast<std::size_t>(i) * 6], &boxes[static_cast<std::size_t>(i) * 6 + 3]);
        } else {
            grow(nodes[n.left].mn, nodes[n.left].mx);
            grow(nodes[n.left + 1].mn, nodes[n.left + 1].mx);
        }
        for (int k = 0; k < 3; ++k) {
            n.mn[k] = mn[k];
            n.mx[k] = mx[k];
        }
    }
}

bool PhysicsWorld::Impl::Accepts(const H& h, std::uint32_t mask, QueryTriggers t) const {
    if (!h.collider || h.badPose) return false;
    int layer = h.object->layer;
    // The range check comes before the shift, which is undefined for a negative or too large
    // count. Layer 3 needs the mask bit of value 8.
    if (layer < 0 || layer > 31 || !(mask & (1u << layer))) return false;
    // Ignore always drops triggers, UseGlobal drops them only while the world's setting is off,
    // and any other value lets them through.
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
    // The mesh tests need a finite end point, so an endless ray is cut at 1e5. Bullet's fractions
    // then turn back into distances, given a direction of unit length: 0.25 of a length of 40 is
    // 10.
    float len = std::min(maxT, 1e5f);
    btVector3 from = ToBt(o), to = ToBt(o + d * len);
    if (R <= 0) {
        MeshRayCallback cb(from, to);
        // Triangles facing away from the ray don't count, so a ray starting inside a closed mesh
        // passes out through it.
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
        // Only the ray path names a triangle; a sphere cast and the simple shapes leave it at -1.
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
    // A fraction of 0 means the sphere already touches the mesh at its start, and that is reported
    // as no hit.
    if (!cb.hasHit() || cb.m_closestHitFraction <= 0) return false;
    out.t = cb.m_closestHitFraction * len;
    out.point = FromBt(cb.m_hitPointWorld);
    out.normal = FromBt(cb.m_hitNormalWorld).normalized();
    return true;
}

}  // namespace physics
