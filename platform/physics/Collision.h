#pragma once
// What a collision callback receives. `collider` and `gameObject` are the other side; the contact
// normals point from the other collider towards the one being told.
#include <vector>

#include "Collider.h"

namespace physics {

using namespace engine;

class Rigidbody;

struct ContactPoint {
    Vec3 point;
    Vec3 normal;
    float separation = 0;  // negative when the shapes overlap
    Ref<Collider> thisCollider;
    Ref<Collider> otherCollider;
};

class Collision {
public:
    Ref<Collider> collider;
    Ref<GameObject> gameObject;
    Ref<Rigidbody> rigidbody;
    std::vector<ContactPoint> contacts;
    // Velocity of this side relative to the other at the start of the contact.
    Vec3 relativeVelocity;

    Transform* transform() const;
    int contactCount() const { return static_cast<int>(contacts.size()); }
    // Checked: an index outside the contacts is a script error.
    const ContactPoint& GetContact(int index) const;
};

}  // namespace physics
