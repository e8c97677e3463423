// Stepping: bodies read from their transforms, the simulation step, poses written back, and the
// contacts gathered for the callbacks.
#include "PhysicsWorldShared.h"

namespace physics {

using namespace engine;

using namespace physworld;

// ---------------------------------------------------------------- stepping

void PhysicsWorld::Impl::PrepareBody(Rigidbody& rb, float dt) {
    // Carries the component's settings over to the Bullet body just before the step. Mass, gravity
    // and frozen rotation are compared with what was last applied, so an unchanged body isn't
    // disturbed or woken.
    auto& st = *rb.state();
    if (!st.body || !st.simulated) return;
    btRigidBody& b = *st.body;
    if (rb.mass != st.appliedMass) {
        float m = SafeMass(rb.mass);
        // Without a shape the inertia is that of a solid sphere of radius 1, two fifths of the
        // mass: mass 5 gives 2 on each axis.
        btVector3 inertia(m * 0.4f, m * 0.4f, m * 0.4f);
        if (st.shapeOf) b.getCollisionShape()->calculateLocalInertia(m, inertia);
        b.setMassProps(m, inertia);
        // The world-space inertia is derived from the local one, so it must be brought up to date
        // after the mass changes.
        b.updateInertiaTensor();
        st.appliedMass = rb.mass;
    }
    bool gravityOff = (b.getFlags() & BT_DISABLE_WORLD_GRAVITY) != 0;
    // Equal flags mean the body and the component disagree: gravity is off but wanted, or on but
    // not wanted.
    if (gravityOff == rb.useGravity) {
        if (rb.useGravity) {
            b.setFlags(b.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
            b.setGravity(world->getGravity());
        } else {
            b.setFlags(b.getFlags() | BT_DISABLE_WORLD_GRAVITY);
            // The flag only stops the world from handing out its gravity. The value already stored
            // in the body would go on pulling, so it is zeroed too.
            b.setGravity(btVector3(0, 0, 0));
        }
        // A sleeping body would hang in the air or stay at rest despite the change, so it is
        // woken.
        b.activate(true);
    }
    if (rb.freezeRotation != st.appliedFreeze) {
        b.setAngularFactor(rb.freezeRotation ? 0 : 1);
        // The zero angular factor stops new spin, but spin the body already has must be removed by
        // hand.
        if (rb.freezeRotation) b.setAngularVelocity(btVector3(0, 0, 0));
        st.appliedFreeze = rb.freezeRotation;
    }
    // Dividing instead of subtracting means that even a huge drag only brings the speed near 0 and
    // never reverses it. At drag 1 and a step of 0.02, speed 10 becomes about 9.8.
    if (rb.drag > 0) b.setLinearVelocity(b.getLinearVelocity() * (1.0f / (1.0f + rb.drag * dt)));
    if (rb.angularDrag > 0) b.setAngularVelocity(b.getAngularVelocity() * (1.0f / (1.0f + rb.angularDrag * dt)));
    // Forces gathered since the last step are applied once and cleared. Without the clearing they
    // would push again on every step.
    if (!(st.force == Vec3{}) || !(st.torque == Vec3{})) {
        b.applyCentralForce(ToBt(st.force));
        b.applyTorque(ToBt(st.torque));
        b.activate(true);
        st.force = {};
        st.torque = {};
    }
    // Kept for the contact callbacks: after the step the solver has already changed the velocity,
    // and the speed of the impact would be lost.
    st.preStepVelocity = FromBt(b.getLinearVelocity());
}

void PhysicsWorld::Impl::WriteBack(Rigidbody& rb) {
    auto& st = *rb.state();
    if (!st.body || !st.simulated || !st.object) return;
    const btTransform& t = st.body->getWorldTransform();
    Quat rot = FromBt(t.getRotation()).normalized();
    Vec3 origin = FromBt(t.getOrigin());
    H* sh = st.shapeOf;
    // Bullet places a body by its centre, not by the object's origin. The offset is the compound's
    // centre of mass, or the single collider's scaled centre, or nothing without a shape.
    Vec3 local = st.compound ? st.comLocal : (sh ? Vec3::Scale(sh->collider->center, sh->pose.scale) : Vec3{});
    Transform& tr = st.object->transform();
    // Undoes the offset added in SyncAll. With no rotation, a body at (0,5,0) and an offset of
    // (0,1,0) put the object at (0,4,0).
    tr.SetPosition(origin - rot * local);
    // With rotation frozen the transform keeps its own, so game code may still turn the object.
    if (!rb.freezeRotation) tr.SetRotation(rot);
    // The pose is read back instead of kept from the values above, because SyncAll compares it
    // exactly: a rounding difference from the parent chain would look like a move made by code.
    st.written = ReadPose(*st.object);
    st.hasWritten = true;
    UpdateParts(st);
}

void PhysicsWorld::Impl::UpdateParts(Rigidbody::State& st) {
    // Parts on the body's own object share the pose just written; parts on child objects have to
    // read theirs.
    for (H* h : st.parts) UpdateWorldShape(*h, h->object == st.object ? st.written : ReadPose(*h->object));
}

void PhysicsWorld::Impl::SyncAll(float dt, bool stepping) {
    // Colliders that joined since the last step take their pose as placed, without counting as moved.
    RefreshFresh();
    // Objects to rebuild are only noted here and rebuilt after both loops, so that neither loop
    // walks a list while a rebuild works on it.
    std::vector<GameObject*> rebuild;
    for (Rigidbody* rb : bodies) {
        auto& st = *rb->state();
        if (rb->isKinematic != st.appliedKinematic) {
            rebuild.push_back(st.object);
            continue;
        }
        // A requested target moves the transform first and is then used up. The pose comparison
        // below sees it like any other move.
        if (st.hasTarget || st.hasTargetRot) {
            Transform& t = st.object->transform();
            if (st.hasTarget) t.SetPosition(st.targetPos);
            if (st.hasTargetRot) t.SetRotation(st.targetRot);
            st.hasTarget = st.hasTargetRot = false;
        }
        if (!st.body) continue;
        Pose p = ReadPose(*st.object);
        // The pose is exactly what was last written, so nobody moved the object and the body keeps
        // its simulated state.
        if (st.hasWritten && p == st.written) continue;
        if (!FinitePose(p)) continue;  // the collider reports it; the body stays where it was
        H* sh = st.compound ? nullptr : st.shapeOf;
        // A single shape has its scale built in, so a new scale calls for a new shape and not only
        // a new place.
        if (sh && !(p.scale == sh->pose.scale)) {
            rebuild.push_back(st.object);
            continue;
        }
        Vec3 offset = sh ? p.rotation * Vec3::Scale(sh->collider->center, p.scale)
                         : (st.compound ? p.rotation * st.comLocal : Vec3{});
        btTransform t = MakeBt(p.position + offset, p.rotation);
        // A simulated body is teleported: the interpolation pose goes along with it, it is woken,
        // and its bounds are refreshed at once because the world doesn't refresh those of sleeping
        // bodies.
        if (st.simulated) {
            st.body->setWorldTransform(t);
            st.body->setInterpolationWorldTransform(t);
            st.body->activate(true);
            world->updateSingleAabb(st.body.get());
        } else {
            // Bullet reads the pose of a kinematic body from its motion state during the step.
            // Outside a step nothing would fetch it, so the body is placed directly as well.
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
        // Nothing up the object's chain changed since its pose was last found current: the town's
        // colliders stand still, and reading their pose again is most of a step's cost.
        const std::uint64_t stamp = h->object->transform().poseStamp();
        if (stamp == h->poseStamp) continue;
        Pose p = ReadPose(*h->object);
        // Something up the chain changed but the result is the same. Storing the new stamp lets
        // the next sync skip the reading.
        if (p == h->pose) {
            h->poseStamp = stamp;
            continue;
        }
        // A scaled collider or a moved mesh is rebuilt instead of shifted. Marking it as moved
        // keeps it out of the static tree from the next build on.
        if (!(p.scale == h->pose.scale) || h->world.kind == ColliderShape::Mesh) {
            if (!h->attached) h->moved = true;
            rebuild.push_back(h->object);
            continue;
        }
        // Saved first, because UpdateWorldShape sets the flag anew for the new pose.
        bool wasBad = h->badPose;
        UpdateWorldShape(*h, p);
        if (h->badPose) {
            // The trees are built again without it. The stamp isn't stored, so the pose is checked
            // on every sync until it is usable.
            treeDirty = true;
            continue;
        }
        if (wasBad) {  // back at a real pose: join again from scratch
            rebuild.push_back(h->object);
            continue;
        }
        PlaceOwn(*h);
        h->poseStamp = stamp;
        if (!h->attached && !h->moved) {
            // Static geometry moved by code: from now on it follows its transform as a kinematic collider.
            h->moved = true;
            treeDirty = true;
            if (h->own) {
                h->own->setCollisionFlags((h->own->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                                          btCollisionObject::CF_KINEMATIC_OBJECT);
                h->own->setActivationState(DISABLE_DEACTIVATION);
                // The group decides what the collider is paired with, so it has to change before
                // the collider is added again below.
                if (h->group == kGroupStatic) h->group = kGroupKinematic;
                if (Parks(*h)) {
                    if (h->added) world->removeCollisionObject(h->own.get());
                    h->added = false;
                    h->parked = true;
                } else if (h->added) {
                    // Bullet fixes group and mask when an object is added, so a new group only
                    // counts after taking it out and adding it again.
                    Readd(h->own.get(), h->group);
                }
            }
        }
    }
    // An object is noted once for each changed collider: three changed colliders on one object
    // must lead to one rebuild, not three.
    std::sort(rebuild.begin(), rebuild.end());
    rebuild.erase(std::unique(rebuild.begin(), rebuild.end()), rebuild.end());
    for (GameObject* o : rebuild) RebuildObject(*o);
    // Settings go in after the rebuilds so that new bodies get them too, and parking comes last
    // because it uses the velocities with drag already applied.
    if (stepping) {
        for (Rigidbody* rb : bodies) PrepareBody(*rb, dt);
        UpdateParked(dt);
    }
}

namespace {
// How near a parked follower's bounds must come to a trigger's or body's to join the broadphase,
// and how far they must part before it leaves again (well beyond Bullet's contact distances).
constexpr float kJoinMargin = 0.25f;
// The space between the two margins keeps a follower from joining and leaving on every step. At a
// distance of 0.4 it stays in whichever state it has.
constexpr float kLeaveMargin = 0.5f;
}  // namespace

void PhysicsWorld::Impl::UpdateParked(float dt) {
    // Each box takes six floats, minimum then maximum, already grown. The buffer is refilled on
    // every call.
    nearBoxes.clear();
    auto push = [&](Vec3 mn, Vec3 mx, float grow) {
        nearBoxes.insert(nearBoxes.end(),
                         {mn.x - grow, mn.y - grow, mn.z - grow, mx.x + grow, mx.y + grow, mx.z + grow});
    };
    bool anyFollower = false;
    for (H* h : handles) {
        if (h->group == kGroupTrigger && h->added && !h->badPose) push(h->world.aabbMin, h->world.aabbMax, 0);
        anyFollower = anyFollower || h->parked || (h->added && Parks(*h));
    }
    // With nobody to park or wake, the bounds of the bodies aren't needed.
    if (!anyFollower) return;
    for (Rigidbody* rb : bodies) {
        auto& st = *rb->state();
        if (!st.body || !st.simulated || !st.added) continue;
        btVector3 mn, mx;
        st.body->getCollisionShape()->getAabb(st.body->getWorldTransform(), mn, mx);
        // A fast body can cover more than the margin in one step.
        float reach = st.body->getLinearVelocity().length() * dt * 2;
        // At speed 50 and a step of 0.02 the box grows by 2 on every side. A speed that isn't
        // finite would spoil the comparison, so it adds nothing.
        push(FromBt(mn), FromBt(mx), std::isfinite(reach) ? reach : 0);
    }
    const std::size_t n = nearBoxes.size();
    const float* b = nearBoxes.data();
    for (H* h : handles) {
        if (!(h->parked || (h->added && Parks(*h))) || h->badPose) continue;
        // The margin depends on the present state: a follower already in must move further away to
        // leave than a parked one must come near to join.
        const float m = h->added ? kLeaveMargin : kJoinMargin;
        const Vec3 mn = h->world.aabbMin, mx = h->world.aabbMax;
        bool near = false;
        for (std::size_t i = 0; i < n && !near; i += 6)
            near = mn.x - m <= b[i + 3] && mx.x + m >= b[i] && mn.y - m <= b[i + 4] && mx.y + m >= b[i + 1] &&
                   mn.z - m <= b[i + 5] && mx.z + m >= b[i + 2];
        if (near && !h->added) {
            world->addCollisionObject(h->own.get(), h->group, MaskOf(h->group));
            h->added = true;
            h->parked = false;
        } else if (!near && h->added) {
            world->removeCollisionObject(h->own.get());
            h->added = false;
            h->parked = true;
        }
    }
}

void PhysicsWorld::Impl::CollectContacts() {
    // The pairs touching now are gathered from Bullet's manifolds and compared with those of the
    // previous step. The differences become the events AfterPhysics hands out.
    std::unordered_map<std::uint64_t, PairInfo> now;
    int n = dispatcher->getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
        int count = m->getNumContacts();
        if (count == 0) continue;
        H* h0 = HandleOf(m->getBody0());
        H* h1 = HandleOf(m->getBody1());
        if (!h0 || !h1 || !h0->collider || !h1->collider) continue;
        // Bullet also keeps points that are still slightly apart. One of them must be within 0.01
        // for the pair to count: 0.005 is a touch, 0.02 isn't.
        int touchAt = -1;
        for (int j = 0; j < count && touchAt < 0; ++j)
            if (m->getContactPoint(j).getDistance() <= 0.01f) touchAt = j;
        if (touchAt < 0) continue;
        // On a compound body the contact names the part.
        auto part = [](H* h, int index) {
            // The child index of a compound shape is also the index into the body's parts. An
            // index outside that list falls back to the handle the body itself names.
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
        // The lower id always becomes a, so a pair looks the same whichever way round Bullet lists
        // it.
        bool swap = h0->id > h1->id;
        H* a = swap ? h1 : h0;
        H* b = swap ? h0 : h1;
        PairInfo& p = now[key];
        // Weak references, because the callbacks run later and a collider may be destroyed by
        // then.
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
            // The point is taken on b's surface, and after a swap b is Bullet's first body.
            cp.point = FromBt(swap ? pt.getPositionWorldOnA() : pt.getPositionWorldOnB());
            cp.separation = pt.getDistance();
            cp.thisCollider = ra;
            cp.otherCollider = rb;
            p.contacts.push_back(cp);
        }
    }
    for (auto& [key, p] : now)
        if (!touching.count(key)) events.push_back({p, true});
    // Only triggers report an end; a solid pair that parts is simply forgotten, so its next touch
    // counts as new.
    for (auto& [key, p] : touching)
        if (!now.count(key) && p.trigger) events.push_back({p, false});
    touching = std::move(now);
}

}  // namespace physics
