#pragma once
// A simulated body. A non-kinematic body's shape is every enabled solid collider on its object and
// on the children it carries (down to children with a body of their own), as one compound balanced
// on their centre of mass; it is moved by the simulation and writes its pose back to the transform
// after every physics step. A kinematic body's shape is the first solid collider on its own object;
// it follows its transform (the other colliders below it follow theirs: animated hit boxes) and
// pushes dynamic bodies without being pushed. Triggers below a body ride along and never push.
// A body with a mesh collider does not simulate: it follows its transform like a kinematic one.
//
// Forces added between two steps act over the next step, then are cleared.
#include "platform/engine/Engine.h"

namespace physics {

using namespace engine;

enum class ForceMode {
    Force,           // newtons, scaled by the step time and divided by the mass
    Acceleration,    // m/s², scaled by the step time, mass ignored
    Impulse,         // N·s, divided by the mass, applied at once
    VelocityChange,  // m/s, applied at once, mass ignored
};

class Rigidbody : public Component {
    LS_COMPONENT(Rigidbody)
public:
    Rigidbody();
    Rigidbody(const Rigidbody& other);  // copies the settings and nothing of the simulation
    ~Rigidbody() override;

    float mass = 1.0f;          // kg; values at or below 0 are taken as 0.0001, a non-number as 1
    float drag = 0.0f;          // linear: each step v *= 1 / (1 + drag * dt)
    float angularDrag = 0.05f;  // the same for the angular velocity
    bool useGravity = true;
    bool isKinematic = false;
    // Rotation is frozen (the body only translates); for upright characters and rigs.
    bool freezeRotation = false;

    Vec3 velocity() const;
    void SetVelocity(Vec3 v);
    Vec3 angularVelocity() const;  // radians per second, world axes
    void SetAngularVelocity(Vec3 w);
    // World centre of mass (the shape's centre).
    Vec3 worldCenterOfMass() const;

    void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(Vec3 localForce, ForceMode mode = ForceMode::Force);
    void AddTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(Vec3 force, Vec3 position, ForceMode mode = ForceMode::Force);
    // Pushes the body away from `position`: the force falls linearly from `force` at the centre to 0
    // at `radius` (nothing beyond it; radius 0 = no limit). The push comes from a point
    // `upwardsModifier` metres below the centre, which lifts bodies as well.
    void AddExplosionForce(float force, Vec3 position, float radius, float upwardsModifier = 0.0f,
                           ForceMode mode = ForceMode::Force);
    // Moves a kinematic body to the pose at the next step (pushing what is in the way).
    void MovePosition(Vec3 position);
    void MoveRotation(Quat rotation);
    void Sleep();
    void WakeUp();

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    static void Describe(Describer<Rigidbody>& d);

    // World side.
    struct State;
    State* state() const { return state_.get(); }

private:
    std::unique_ptr<State> state_;
};

}  // namespace physics
