#pragma once
// Exact ray and swept-sphere tests against the primitive shapes, in world space. A swept sphere of
// radius R against a shape is a ray against the shape grown by R. Every test refuses a ray that
// starts inside (the grown) shape: queries never hit what they start in.
#include "Collider.h"

namespace physics::shapes {

// A collider's shape at its current world pose.
struct WorldShape {
    ColliderShape kind = ColliderShape::Box;
    Vec3 center;              // world centre
    Quat rotation;            // world rotation (box axes, capsule axis)
    Quat inverse;             // its inverse
    bool axisAligned = true;  // rotation is the identity
    Vec3 half;                // box: half extents (scaled)
    float radius = 0;         // sphere, capsule
    Vec3 a, b;                // capsule: segment ends (world)
    Vec3 aabbMin, aabbMax;
};

struct CastHit {
    float t = 0;  // distance along the unit direction
    Vec3 normal;  // outward surface normal at the contact
    Vec3 point;   // contact point on the shape's surface
};

// Ray (unit direction `d`, up to `maxT`) or a sphere of radius `R` swept along it.
bool Cast(const WorldShape& s, Vec3 o, Vec3 d, float maxT, float R, CastHit& hit);
// Closest point of the shape to p (p itself when inside).
Vec3 ClosestPoint(const WorldShape& s, Vec3 p);
// Fills the box/capsule/sphere data and the bounds from centre, rotation and scaled dimensions.
void UpdateBounds(WorldShape& s);

}  // namespace physics::shapes
