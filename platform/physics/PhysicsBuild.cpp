// Building the Bullet objects: shapes from colliders, collision objects, bodies and compounds, and
// taking them apart again (one release path for a body).
#include <cstdint>
#include <cstring>

#include "PhysicsWorldShared.h"

namespace physics {

using namespace engine;

using namespace physworld;

// ---------------------------------------------------------------- building

Pose PhysicsWorld::Impl::ReadPose(const GameObject& o) const {
    // A root object's local values are its world values, so they are read directly; only a child
    // pays for combining its ancestors' transforms.
    const Transform& t = o.transform();
    if (!t.parent()) return {t.localPosition, t.localRotation, t.localScale};
    Pose p;
    t.GetPositionAndRotation(p.position, p.rotation);
    p.scale = t.lossyScale();
    return p;
}

void PhysicsWorld::Impl::UpdateWorldShape(H& h, const Pose& p) {
    // The moving tree refits to the new bounds before the next query; a collider going out of
    // queries or coming back changes which tree holds it.
    movingStale = true;
    // Compares badPose on leaving with its value on entry, whichever return is taken. The flag may
    // go false and back to true inside the method; a collider that stays bad therefore does not
    // cause a new tree each time.
    struct Watch {
        Impl& m;
        H& h;
        bool was;
        ~Watch() {
            if (h.badPose != was) m.treeDirty = true;
        }
    } watch{*this, h, h.badPose};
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
    // Works out the world shape and the offset from the object to its centre. The pose is finite
    // here, but a size or centre may not be, which is why the resulting bounds are tested next.
    MakeWorldShape(*h.collider, p, h.world, h.offset);
    if (!Finite(h.world.aabbMin) || !Finite(h.world.aabbMax)) {
        if (h.collider && !h.badSizeLogged)
            LogError("physics: " + h.collider->Component::Describe() +
                     " has a size or centre that is not a finite number; " + "it is left out until it has one");
        // Remembers that the error was logged, so it comes once per bad spell; a finite size
        // clears it again.
        h.badSizeLogged = true;
        h.badPose = true;
        return;
    }
    h.badSizeLogged = false;
    // A built mesh takes its bounds from the Bullet shape. The vertices already carry the scale,
    // so the transform needs position and rotation only.
    if (h.world.kind == ColliderShape::Mesh && h.object3d && h.shape) {
        btVector3 mn, mx;
        h.shape->getAabb(MakeBt(p.position, p.rotation), mn, mx);
        h.world.aabbMin = FromBt(mn);
        h.world.aabbMax = FromBt(mx);
    }
}

// Moves the collider's own Bullet object to the current pose. Mesh vertices are relative to the
// object's position, whereas the other shapes are built around their own centre, hence the two
// origins. Only an object in the Bullet world has broadphase bounds to refresh; a parked one does
// not.
void PhysicsWorld::Impl::PlaceOwn(H& h) {
    if (!h.own || h.badPose) return;
    Vec3 origin = h.world.kind == ColliderShape::Mesh ? h.pose.position : h.world.center;
    h.own->setWorldTransform(MakeBt(origin, h.pose.rotation));
    if (h.added) world->updateSingleAabb(h.own.get());
}

namespace {
// The bits of a float (the browser build's standard library has no std::bit_cast).
std::uint32_t Bits(float f) {
    std::uint32_t u;
    // Copying the bytes is well defined, while reading a float through an integer pointer is not.
    std::memcpy(&u, &f, sizeof u);
    return u;
}
// Bit for bit, so a value that is not a number still counts as unchanged.
bool Same(Vec3 a, Vec3 b) { return Bits(a.x) == Bits(b.x) && Bits(a.y) == Bits(b.y) && Bits(a.z) == Bits(b.z); }
}  // namespace

// Compares the collider with the snapshot BuildShape took. Position, rotation and scale are not
// part of it, so callers compare the pose separately.
bool PhysicsWorld::Impl::ShapeChanged(const H& h) const {
    const Collider& c = *h.collider;
    return c.shapeVersion() != h.shapeVersion || !Same(DimsOf(c), h.dims) || !Same(c.center, h.builtCenter) ||
           c.isTrigger != h.builtTrigger;
}

// Makes the Bullet shape for one handle. Detach the handle and its body first: their collision
// objects hold plain pointers to the shape that is freed here.
void PhysicsWorld::Impl::BuildShape(H& h) {
    Collider& c = *h.collider;
    // The snapshot is taken before anything can fail, so a refused mesh does not count as changed
    // until its collider is edited.
    h.shapeVersion = c.shapeVersion();
    h.dims = DimsOf(c);
    h.builtCenter = c.center;
    h.builtTrigger = c.isTrigger;
    UpdateWorldShape(h, ReadPose(*h.object));
    // The mesh shape points into meshArray without owning it, so the shape has to go first.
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
            // Bullet measures a capsule's height between the centres of its caps, without the
            // radius. Segment ends 1 metre apart give halfSeg 0.5 and height 1; with radius 0.5
            // the whole capsule is 2 metres long.
            float halfSeg = (w.b - w.a).magnitude() * 0.5f;
            // Picks the axis: 0 is X, 1 is Y, 2 is Z. A value outside is pulled to the nearest, so
            // 5 becomes Z.
            int dir = Mathf::Clamp(static_cast<CapsuleCollider&>(c).direction, 0, 2);
            // With no straight part left, a capsule is just a sphere.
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
                // Leaving here keeps `shape` null, and RebuildObject gives such a handle no
                // collision object.
                break;
            }
            if (m.triangles.empty()) break;
            h.meshVertices.clear();
            for (Vec3 v : m.vertices) {
                // Bullet transforms carry no scale, so it is baked into the vertices: (1,2,3) at
                // scale (2,2,2) is stored as (2,4,6).
                Vec3 s = Vec3::Scale(v, h.pose.scale);
                h.meshVertices.insert(h.meshVertices.end(), {s.x, s.y, s.z});
            }
            // Bullet keeps pointers to the index and vertex data instead of copying them. Both
            // arrays therefore live in the handle and must not be resized while the shape exists.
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
    // Keeps the collision margin small against small shapes. A box whose largest half extent is
    // 0.05 gets 0.011; at 0.5 the sum is 0.101 and the cap of 0.04 applies.
    if (h.shape && w.kind != ColliderShape::Mesh) h.shape->setMargin(std::min(0.04f, 0.2f * MaxAbs(w.half) + 0.001f));
    if (h.shape && w.kind == ColliderShape::Mesh) UpdateWorldShape(h, h.pose);
}

// Bullet stores group and mask when an object is added, so a new group takes effect by removing
// and adding it again. Rigid bodies need their own pair of calls, because the dynamics world keeps
// further lists of them.
void PhysicsWorld::Impl::Readd(btCollisionObject* o, int group) {
    if (auto* rb = btRigidBody::upcast(o)) {
        world->removeRigidBody(rb);
        world->addRigidBody(rb, group, MaskOf(group));
    } else {
        world->removeCollisionObject(o);
        world->addCollisionObject(o, group, MaskOf(group));
    }
}

void PhysicsWorld::Impl::DetachHandles(const std::vector<H*>& hs) {
    for (H* h : hs) {
        // A handle that is part of a body has `added` set but no object of its own; DetachBody
        // takes the shared one out. Parked objects were not in the world to begin with.
        if (h->added && h->own) world->removeCollisionObject(h->own.get());
        h->added = false;
        h->parked = false;
        h->own.reset();
        h->object3d = nullptr;
        h->body = nullptr;
    }
}

// The one release of a body's Bullet objects: out of the world, velocities kept for a rebuild.
void PhysicsWorld::Impl::DetachBody(Rigidbody& rb) {
    auto& st = *rb.state();
    if (st.body) {
        // Only a simulated body has velocities worth keeping. A second call finds no body and
        // leaves the saved ones alone.
        if (st.simulated) {
            st.velocity = FromBt(st.body->getLinearVelocity());
            st.angular = FromBt(st.body->getAngularVelocity());
        }
        if (st.added) world->removeRigidBody(st.body.get());
    }
    st.added = false;
    // The body points at its motion state and compound, so it is freed before them. The part
    // shapes stay, as the handles own them.
    st.body.reset();
    st.motion.reset();
    st.compound.reset();
    st.parts.clear();
    st.shapeOf = nullptr;
}

// Gives a collider that is not part of a body's shape its own collision object. It needs a built
// shape and a detached handle.
void PhysicsWorld::Impl::AttachOwn(H& h, Rigidbody* attached) {
    h.own = std::make_unique<btCollisionObject>();
    h.own->setCollisionShape(h.shape.get());
    h.own->setUserPointer(&h);
    h.object3d = h.own.get();
    int flags = 0;
    if (h.builtTrigger) {
        h.group = kGroupTrigger;
        // Overlaps are still reported for a trigger, but nothing is pushed by it.
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    } else {
        h.group = (attached || h.moved) ? kGroupKinematic : kGroupStatic;
    }
    bool follows = attached || h.moved;
    flags |= follows ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    h.own->setCollisionFlags(flags);
    // Followers can be moved at any step and so must not fall asleep; an unmoved static starts
    // asleep.
    h.own->setActivationState(follows ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    if (h.badPose) return;  // joins the simulation once it has a real pose
    PlaceOwn(h);
    // Only followers in the kinematic group are parked. Triggers and statics go straight into the
    // world.
    if (Parks(h)) {
        h.parked = true;  // the next step's UpdateParked lets it in when something is near
        return;
    }
    world->addCollisionObject(h.own.get(), h.group, MaskOf(h.group));
    h.added = true;
}

// Rebuilds from scratch in a fixed order: detach the old objects, rebuild shapes, choose the
// body's parts, give the leftovers their own objects, then create the body. Shapes are freed in
// the second stage, so nothing in Bullet may still point at them by then.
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
    // One usable mesh is enough to stop the whole body simulating. A box and a mesh on a
    // non-kinematic body are both collected, then the list is cleared and only the first usable
    // collider on the body's own object is kept.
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
    // Triggers, colliders with a bad pose and those not chosen as parts end up here; without a
    // shape they get nothing.
    for (H* h : hs)
        if (h->shape && std::find(parts.begin(), parts.end(), h) == parts.end()) AttachOwn(*h, rb);
    st.simulated = dynamic;
    st.parts = parts;

    Pose p = ReadPose(bo);
    H* sh = parts.empty() ? nullptr : parts.front();
    st.shapeOf = sh;
    btCollisionShape* shape = nullptr;
    Vec3 offset{};
    // A body needs some shape even with no colliders. The empty one is kept in the state and
    // reused by later rebuilds.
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
            // The floor keeps a flat collider from weighing nothing and `total` from being zero in
            // the division below.
            float v = std::max(e.x * e.y * e.z, 1e-6f);
            com += local.back() * v;
            total += v;
        }
        // Volumes 1 at x = 0 and 3 at x = 2 give (0 + 6) / 4 = 1.5, so the children sit at -1.5
        // and 0.5 from the body's origin.
        com = com / total;
        for (std::size_t i = 0; i < parts.size(); ++i)
            st.compound->addChildShape(MakeBt(local[i] - com, (inv * parts[i]->pose.rotation).normalized()),
                                       parts[i]->shape.get());
        st.comLocal = com;
        // comLocal is in the object's axes; the offset added to the world position must be turned
        // into world axes.
        offset = p.rotation * com;
        shape = st.compound.get();
    }
    float mass = SafeMass(rb->mass);
    btVector3 inertia(0, 0, 0);
    // The empty shape has no extent to derive inertia from, so 0.4 times the mass stands in, that
    // of a solid ball of radius 1: mass 5 gives 2 per axis.
    if (st.simulated) {
        if (sh)
            shape->calculateLocalInertia(mass, inertia);
        else
            inertia = btVector3(mass, mass, mass) * 0.4f;
    }
    st.motion = std::make_unique<btDefaultMotionState>(MakeBt(p.position + offset, p.rotation));
    // Mass 0 tells Bullet that forces and contacts do not move the body.
    btRigidBody::btRigidBodyConstructionInfo info(st.simulated ? mass : 0, st.motion.get(), shape, inertia);
    info.m_friction = 0.6f;
    info.m_restitution = 0.0f;
    st.body = std::make_unique<btRigidBody>(info);
    // Null for a body without parts, so HandleOf can return null. For a compound it names the
    // first part only.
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
    // Has to be set before addRigidBody, which gives the world's gravity to a simulated body
    // without this flag.
    if (!rb->useGravity) st.body->setFlags(st.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    world->addRigidBody(st.body.get(), group, MaskOf(group));
    st.added = true;
    if (!rb->useGravity) st.body->setGravity(btVector3(0, 0, 0));
    if (rb->freezeRotation) st.body->setAngularFactor(0);
    st.body->setDamping(0, 0);
    if (st.simulated) {
        // Puts back what DetachBody saved, so a body rebuilt in mid-fall keeps falling at the same
        // speed.
        st.body->setLinearVelocity(ToBt(st.velocity));
        st.body->setAngularVelocity(ToBt(st.angular));
    } else {
        // A kinematic body starts from rest when it simulates again.
        st.velocity = {};
        st.angular = {};
    }
    // Records the component's own value, not the clamped one: a mass of -1 simulates as 0.0001 but
    // is stored as -1.
    st.appliedMass = rb->mass;
    st.appliedKinematic = rb->isKinematic;
    st.appliedFreeze = rb->freezeRotation;
    // The object's pose, without the offset to the body's origin.
    st.written = p;
    st.hasWritten = true;
}

void PhysicsWorld::Impl::RemoveHandle(H& h, bool colliderAlive) {
    DropPairsOf(h.id);
    if (h.added && h.own) world->removeCollisionObject(h.own.get());
    h.added = false;
    h.parked = false;
    Rigidbody* body = h.body;
    GameObject* object = h.object;
    if (colliderAlive && h.collider) h.collider->SetHandle(nullptr);
    h.collider = nullptr;
    // Fills the gap with the last handle, so removal does not shift the rest. Removing index 1 of
    // 4 moves handle 3 into slot 1. `handles` and `owned` must change together, as they share
    // indices.
    std::size_t i = h.index;
    handles[i] = handles.back();
    handles[i]->index = i;
    owned[i].swap(owned.back());
    handles.pop_back();
    // Keeps the handle alive until the method returns: `h` is still compared below, and its shape
    // may be in use by the body until DetachBody has run.
    std::unique_ptr<H> dead = std::move(owned.back());
    owned.pop_back();
    treeDirty = true;
    // A body that lost its shape takes another collider of its object, or none.
    if (body && colliderAlive) {
        // Releasing first clears the parts list, which still names the removed handle, and saves
        // the velocities for the rebuild.
        DetachBody(*body);
        RebuildObject(*object);
    } else if (body) {
        // The collider is going away with its object: the body is released and rebuilt, if at all,
        // when a collider joins it again.
        for (H* other : body->state()->parts)
            if (other != &h) {
                other->body = nullptr;
                other->object3d = nullptr;
                other->added = false;
            }
        // Comes after the loop because it empties the parts list the loop walks.
        DetachBody(*body);
    }
}

// Drops the body and clears the pointers to it in all handles. Followers keep their own collision
// objects and only lose the link.
void PhysicsWorld::Impl::ForgetBody(Rigidbody& rb) {
    auto& st = *rb.state();
    DetachBody(rb);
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
    st.world = nullptr;
    treeDirty = true;
}

void PhysicsWorld::Impl::DropPairsOf(std::uint32_t id) {
    for (auto it = touching.begin(); it != touching.end();) {
        // Undoes Key, which puts the lower id in the upper half: ids 7 and 3 are stored with 3 on
        // top, giving a = 3 and b = 7. The id can be on either side, so both are tested.
        std::uint32_t a = static_cast<std::uint32_t>(it->first >> 32), b = static_cast<std::uint32_t>(it->first);
        if (a == id || b == id)
            it = touching.erase(it);
        else
            ++it;
    }
}

void PhysicsWorld::Impl::RefreshFresh() {
    if (fresh.empty()) return;
    // Takes the list over first, so the loop does not walk a member that could change under it.
    auto list = std::move(fresh);
    fresh.clear();
    for (auto& w : list) {
        auto sp = w.lock();
        if (!sp) continue;
        auto* c = static_cast<Collider*>(sp.get());
        // A collider that has left the world since it joined has no handle and nothing to refresh.
        if (!c->handle()) continue;
        H& h = *c->handle();
        // Catches edits made between joining and the first query, such as spawning at the origin
        // and then moving to (5,0,0). A rebuild renews shape snapshot and pose, so an unchanged
        // collider is not built twice.
        if (ShapeChanged(h) || !(ReadPose(*h.object) == h.pose)) RebuildObject(*h.object);
    }
}

}  // namespace physics
