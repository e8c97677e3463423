/*
 * Gives game code a handle on one Bullet body. Setters and force calls go straight to that body
 * while it is simulated; otherwise velocities and centre forces collect in the private State, from
 * which the next step's body starts. Kinematic bodies ignore forces and record targets through the
 * Move calls instead. Enabling the component joins the current world, and disabling or destroying
 * it leaves that world, so State must cope with having no body at any moment.
 */
#include "Rigidbody.h"

#include "PhysicsInternal.h"
#include "PhysicsWorld.h"

namespace physics {

using namespace engine;

namespace {
// The simulated Bullet body, or nullptr while there is none (outside the world, kinematic, or a
// change such as turning kinematic off that the next step applies).
btRigidBody* Live(Rigidbody::State& st) { return st.body && st.added && st.simulated ? st.body.get() : nullptr; }
}  // namespace

Rigidbody::Rigidbody() : state_(std::make_unique<State>()) {}
// Copies the settings but starts with a fresh State, so two components never share a Bullet body,
// pending forces, move targets or world membership. The current velocity is not carried over.
Rigidbody::Rigidbody(const Rigidbody& other)
    : Component(other),
      mass(other.mass),
      drag(other.drag),
      angularDrag(other.angularDrag),
      useGravity(other.useGravity),
      isKinematic(other.isKinematic),
      freezeRotation(other.freezeRotation),
      state_(std::make_unique<State>()) {}
Rigidbody::~Rigidbody() {
    // Normally OnDisable took the body out; a body freed without it must not leave a record behind.
    if (state_ && state_->inWorld && state_->world) state_->world->ForgetBody(*this);
}

Vec3 Rigidbody::velocity() const {
    if (btRigidBody* b = Live(*state_)) return FromBt(b->getLinearVelocity());
    // Returns what SetVelocity and AddForce stored, so a value set before the body exists reads
    // back the same.
    if (!isKinematic || !state_->body) return state_->velocity;  // waiting for the next step's body
    return FromBt(state_->body->getLinearVelocity());            // kinematic: from its motion
}
void Rigidbody::SetVelocity(Vec3 v) {
    if (!Finite(v)) {
        LogError("Rigidbody.SetVelocity on '" + ObjectPath() + "': velocity is not a finite vector");
        return;
    }
    state_->velocity = v;
    if (btRigidBody* b = Live(*state_)) {
        b->setLinearVelocity(ToBt(v));
        // Bullet stops simulating bodies at rest, and setting a velocity does not wake them, so
        // without this a resting body would stay put.
        b->activate(true);
    }
}
Vec3 Rigidbody::angularVelocity() const {
    // Does not ask for a simulated body as Live does, so a kinematic body in the world also
    // reports Bullet's value.
    if (state_->body && state_->added) return FromBt(state_->body->getAngularVelocity());
    return state_->angular;
}
void Rigidbody::SetAngularVelocity(Vec3 w) {
    if (!Finite(w)) {
        LogError("Rigidbody.SetAngularVelocity on '" + ObjectPath() + "': not a finite vector");
        return;
    }
    state_->angular = w;
    if (btRigidBody* b = Live(*state_)) {
        b->setAngularVelocity(ToBt(w));
        b->activate(true);
    }
}
Vec3 Rigidbody::worldCenterOfMass() const {
    if (state_->body && state_->added) return FromBt(state_->body->getCenterOfMassPosition());
    return transform().position();
}

void Rigidbody::AddForce(Vec3 f, ForceMode mode) {
    if (!Finite(f)) {
        LogError("Rigidbody.AddForce on '" + ObjectPath() + "': force is not a finite vector");
        return;
    }
    // Kinematic bodies take no forces.
    if (isKinematic) return;
    float m = SafeMass(mass);
    btRigidBody* b = Live(*state_);
    if (!b) {
        // Kept for the body the next step builds (a ragdoll part turned dynamic this frame).
        switch (mode) {
            case ForceMode::Force:
                // Adds up, so several calls before the body exists count together. Acceleration is
                // stored as a force, multiplied by mass, to share this one field.
                state_->force += f;
                break;
            case ForceMode::Acceleration:
                state_->force += f * m;
                break;
            case ForceMode::Impulse:
                // An impulse becomes a velocity at once: with m = 2, an impulse of 10 adds 5.
                // Later changes to the mass do not alter it.
                state_->velocity += f / m;
                break;
            case ForceMode::VelocityChange:
                state_->velocity += f;
                break;
        }
        return;
    }
    switch (mode) {
        case ForceMode::Force:
            b->applyCentralForce(ToBt(f));
            break;
        case ForceMode::Acceleration:
            // Bullet divides a force by the mass, so multiplying first cancels that out and heavy
            // and light bodies speed up alike.
            b->applyCentralForce(ToBt(f * m));
            break;
        case ForceMode::Impulse:
            b->applyCentralImpulse(ToBt(f));
            break;
        case ForceMode::VelocityChange:
            b->setLinearVelocity(b->getLinearVelocity() + ToBt(f));
            break;
    }
    b->activate(true);
}
// Turns the vector from the body's axes to world axes by rotation only, so the transform's scale
// does not change its strength.
void Rigidbody::AddRelativeForce(Vec3 f, ForceMode mode) { AddForce(transform().rotation() * f, mode); }
void Rigidbody::AddTorque(Vec3 t, ForceMode mode) {
    if (!Finite(t)) {
        LogError("Rigidbody.AddTorque on '" + ObjectPath() + "': torque is not a finite vector");
        return;
    }
    btRigidBody* b = Live(*state_);
    if (!b || isKinematic) return;
    switch (mode) {
        case ForceMode::Force:
            b->applyTorque(ToBt(t));
            break;
        case ForceMode::Acceleration: {
            // Scale by the inertia so the angular acceleration is the one asked for.
            btVector3 inv = b->getInvInertiaDiagLocal();
            // The inverse inertia is given along the body's own axes, so the torque is brought
            // into them first; the transpose of a rotation matrix is its inverse.
            btVector3 local = b->getWorldTransform().getBasis().transpose() * ToBt(t);
            // Dividing by the inverse inertia multiplies by the inertia: 3 with an inverse of 0.5
            // becomes 6, which Bullet turns back into 3. An inverse of 0 means the axis cannot
            // turn, and the test avoids dividing by it.
            for (int i = 0; i < 3; ++i) local[i] = inv[i] > 0 ? local[i] / inv[i] : 0;
            b->applyTorque(b->getWorldTransform().getBasis() * local);
            break;
        }
        case ForceMode::Impulse:
            b->applyTorqueImpulse(ToBt(t));
            break;
        case ForceMode::VelocityChange:
            b->setAngularVelocity(b->getAngularVelocity() + ToBt(t));
            break;
    }
    b->activate(true);
}
void Rigidbody::AddForceAtPosition(Vec3 f, Vec3 p, ForceMode mode) {
    if (!Finite(f) || !Finite(p)) {
        LogError("Rigidbody.AddForceAtPosition on '" + ObjectPath() + "': not a finite vector");
        return;
    }
    if (isKinematic) return;
    btRigidBody* b = Live(*state_);
    if (!b) {
        AddForce(f, mode);  // no body yet to turn: the push acts on the centre
        return;
    }
    // Bullet expects the offset from the centre of mass in world axes, not a world position; this
    // lever arm is what produces the spin.
    btVector3 rel = ToBt(p) - b->getCenterOfMassPosition();
    float m = SafeMass(mass);
    switch (mode) {
        case ForceMode::Force:
            b->applyForce(ToBt(f), rel);
            break;
        case ForceMode::Acceleration:
            b->applyForce(ToBt(f * m), rel);
            break;
        case ForceMode::Impulse:
            b->applyImpulse(ToBt(f), rel);
            break;
        case ForceMode::VelocityChange:
            // Mass times the wanted change is the impulse that moves the centre by exactly f, and
            // applying it at the offset adds the matching spin.
            b->applyImpulse(ToBt(f * m), rel);
            break;
    }
    b->activate(true);
}

void Rigidbody::AddExplosionForce(float force, Vec3 position, float radius, float upwardsModifier, ForceMode mode) {
    if (!std::isfinite(force) || !std::isfinite(radius) || !std::isfinite(upwardsModifier) || !Finite(position)) {
        LogError("Rigidbody.AddExplosionForce on '" + ObjectPath() + "': an argument is not a finite number");
        return;
    }
    if (isKinematic) return;
    // Distance to the body's surface nearest the blast (its centre when it has no shape).
    Vec3 com = worldCenterOfMass();
    Vec3 nearest = com;
    if (Collider::Handle* h = state_->shapeOf) nearest = h->collider->ClosestPoint(position);
    float dist = Vec3::Distance(nearest, position);
    if (radius > 0 && dist > radius) return;
    // Fades linearly from full force at the surface to none at the radius: force 100, radius 10
    // and distance 4 give 60. A radius of zero or less means full force at any distance.
    float falloff = radius > 0 ? 1.0f - dist / radius : 1.0f;
    // Lowering the blast point only tilts the push upwards; the falloff above still uses the real
    // position.
    Vec3 from = position - Vec3::up() * upwardsModifier;
    Vec3 dir = (com - from).normalized();
    // A blast exactly at the centre has no direction, so it pushes straight up.
    if (dir.sqrMagnitude() == 0) dir = Vec3::up();
    AddForceAtPosition(dir * (force * falloff), nearest, mode);
}

void Rigidbody::MovePosition(Vec3 p) {
    if (!Finite(p)) {
        LogError("Rigidbody.MovePosition on '" + ObjectPath() + "': position is not a finite vector");
        return;
    }
    if (!isKinematic) {
        // A dynamic body is placed there (keeping its velocity).
        transform().SetPosition(p);
        return;
    }
    // Only records the target, leaving the transform alone; a later call replaces an earlier one.
    state_->hasTarget = true;
    state_->targetPos = p;
}
void Rigidbody::MoveRotation(Quat q) {
    if (!isKinematic) {
        transform().SetRotation(q);
        return;
    }
    // A rotation alone still needs a position target, so the current one is used and the body
    // turns in place. A target already set by MovePosition is kept, so the two calls work in
    // either order.
    if (!state_->hasTarget) {
        state_->hasTarget = true;
        state_->targetPos = transform().position();
    }
    state_->hasTargetRot = true;
    state_->targetRot = q.normalized();
}
void Rigidbody::Sleep() {
    if (state_->body && state_->added && !isKinematic) {
        state_->body->setLinearVelocity({0, 0, 0});
        state_->body->setAngularVelocity({0, 0, 0});
    }
}
void Rigidbody::WakeUp() {
    if (state_->body) state_->body->activate(true);
}

void Rigidbody::OnEnable() {
    // With no world installed the body stays outside, and the other methods fall back on State.
    if (auto* w = PhysicsWorld::Current()) w->Add(*this);
}
void Rigidbody::OnDisable() {
    // Uses the world recorded in State rather than Current(), which may by now be a different one.
    if (state_->inWorld && state_->world) state_->world->self->Remove(*this);
}
void Rigidbody::OnDestroy() {}

void Rigidbody::Describe(Describer<Rigidbody>& d) {
    d.field("mass", &Rigidbody::mass);
    d.field("drag", &Rigidbody::drag);
    d.field("angularDrag", &Rigidbody::angularDrag);
    d.field("useGravity", &Rigidbody::useGravity);
    d.field("isKinematic", &Rigidbody::isKinematic);
    d.field("freezeRotation", &Rigidbody::freezeRotation);
    d.op("WakeUp", &Rigidbody::WakeUp);
    d.op("Sleep", &Rigidbody::Sleep);
}

}  // namespace physics
