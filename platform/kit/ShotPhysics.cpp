/*
 * Finds what a shot strikes, packs that into a damage record and pushes rigid bodies. The ShotHit
 * that CastShot returns feeds both HitFromShot and PushAt, while PushBodies works on a whole
 * object tree without one. Nothing is kept between calls; Spread draws its randomness from the
 * caller's generator.
 */
#include "platform/kit/ShotPhysics.h"

#include <algorithm>

#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

namespace kit {

using engine::Vec3;

bool InHierarchy(const engine::GameObject& object, const engine::GameObject& root) {
    return object.transform().IsChildOf(root.transform());
}

std::optional<ShotHit> CastShot(Vec3 origin, Vec3 direction, float range, const engine::GameObject& shooter,
                                const engine::GameObject* alsoIgnore, std::uint32_t mask) {
    // The limit is on squared length, so directions shorter than 0.0001 are rejected before
    // normalizing. Writing the range test as a negation also turns away NaN.
    if (direction.sqrMagnitude() < 1e-8f || !(range > 0)) return std::nullopt;
    physics::RayQuery q;
    q.origin = origin;
    q.direction = direction.normalized();
    q.maxDistance = range;
    q.layerMask = mask;
    q.triggers = physics::QueryTriggers::Ignore;
    std::vector<physics::RaycastHit> hits = physics::Physics::RaycastAll(q);
    // The loop returns the first hit it accepts, so the nearest must come first.
    std::sort(hits.begin(), hits.end(), [](const auto& a, const auto& b) { return a.distance < b.distance; });
    for (const auto& h : hits) {
        engine::GameObject* o = h.gameObject();
        if (!o) continue;
        // A skipped collider does not stop the shot; the next hit behind it is tried.
        if (InHierarchy(*o, shooter)) continue;
        if (alsoIgnore && InHierarchy(*o, *alsoIgnore)) continue;
        ShotHit out;
        out.collider = h.collider;
        out.transform = o->transform().ref();
        out.point = h.point;
        out.normal = h.normal;
        out.distance = h.distance;
        return out;
    }
    return std::nullopt;
}

Hit HitFromShot(const ShotHit& shot, float damage, Vec3 direction, Vec3 origin, engine::Ref<engine::Transform> source,
                engine::Ref<engine::Component> weapon) {
    Hit hit;
    hit.amount = damage;
    hit.point = shot.point;
    hit.normal = shot.normal;
    hit.direction = direction;
    hit.sourcePosition = origin;
    hit.source = source;
    hit.weapon = weapon;
    hit.collider = shot.collider;
    return hit;
}

void PushAt(const ShotHit& hit, Vec3 impulse) {
    if (!hit.collider) return;
    // Kinematic bodies are left out because forces do not move them.
    if (auto rb = hit.collider->attachedRigidbody(); rb && !rb->isKinematic)
        rb->AddForceAtPosition(impulse, hit.point, physics::ForceMode::Impulse);
}

void PushBodies(engine::GameObject& root, Vec3 impulse) {
    if (impulse.sqrMagnitude() <= 0) return;
    for (auto& rb : root.GetComponentsInChildren<physics::Rigidbody>())
        if (!rb->isKinematic) rb->AddForce(impulse, physics::ForceMode::Impulse);
}

Vec3 Spread(Vec3 forward, float degrees, engine::Random& random) {
    Vec3 f = forward.normalized();
    if (degrees <= 0 || f.sqrMagnitude() == 0) return f;
    // Uniform over the cone's cap: cos(angle) uniform in [cos(max), 1].
    float cosMax = std::cos(std::min(degrees, 89.0f) * engine::Mathf::Deg2Rad);
    // With degrees 60, cosMax is 0.5, and a draw of 0.5 gives c = 0.75, about 41 degrees off the
    // axis.
    float c = cosMax + (1 - cosMax) * random.Value();
    float s = std::sqrt(std::max(0.0f, 1 - c * c));
    float phi = random.Value() * 2 * engine::Mathf::PI;
    // Near vertical, a cross product with up would shrink towards zero, so right takes over.
    Vec3 helper = std::fabs(f.y) < 0.99f ? Vec3::up() : Vec3::right();
    Vec3 u = Vec3::Cross(helper, f).normalized();
    Vec3 v = Vec3::Cross(f, u);
    return (f * c + u * (s * std::cos(phi)) + v * (s * std::sin(phi))).normalized();
}

}  // namespace kit
