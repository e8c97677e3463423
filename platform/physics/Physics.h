#pragma once
// Scene queries and world settings for behaviours. Every query takes a 32-bit layer mask (bit n =
// layer n); the default mask is every layer but 2, "Ignore Raycast".
//
// Rules every query keeps:
//   - a ray or cast does not hit a collider it starts inside (a camera ray from within the
//     player's capsule, an eye ray from within a head);
//   - disabled colliders and colliders on inactive objects are not in the world and are never hit;
//   - trigger colliders are hit only when the query asks for them (`QueryTriggers::Collide`), or
//     under `UseGlobal` when `Physics::queriesHitTriggers()` is set (the default);
//   - a zero direction, a NaN input or a negative distance logs an error and hits nothing.
// Queries see the poses of the last physics step, plus colliders that joined since (at their pose and
// size at the time of the query); `SyncTransforms()` forces code moves made this frame into the world.
#include <cstdint>
#include <vector>

#include "Collider.h"
#include "RaycastHit.h"

namespace physics {

using namespace engine;

inline constexpr int kIgnoreRaycastLayer = 2;
inline constexpr std::uint32_t kAllLayers = 0xFFFFFFFFu;
inline constexpr std::uint32_t kDefaultRaycastLayers = ~(1u << kIgnoreRaycastLayer);

enum class QueryTriggers { UseGlobal, Ignore, Collide };

// A ray query: origin, direction (normalised by the query), distance in metres, mask, triggers.
struct RayQuery {
    Vec3 origin;
    Vec3 direction{0, 0, 1};
    float maxDistance = Mathf::Infinity;
    std::uint32_t layerMask = kDefaultRaycastLayers;
    QueryTriggers triggers = QueryTriggers::UseGlobal;
};

// A sphere swept along a ray: the same fields and the sphere's radius in metres.
struct SphereQuery {
    Vec3 origin;
    float radius = 0.5f;
    Vec3 direction{0, 0, 1};
    float maxDistance = Mathf::Infinity;
    std::uint32_t layerMask = kDefaultRaycastLayers;
    QueryTriggers triggers = QueryTriggers::UseGlobal;
};

class Physics {
public:
    // Closest hit.
    static bool Raycast(const RayQuery& q, RaycastHit* hit = nullptr);
    static bool Raycast(Vec3 origin, Vec3 direction, float maxDistance = Mathf::Infinity,
                        std::uint32_t layerMask = kDefaultRaycastLayers, QueryTriggers t = QueryTriggers::UseGlobal);
    static bool Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance = Mathf::Infinity,
                        std::uint32_t layerMask = kDefaultRaycastLayers, QueryTriggers t = QueryTriggers::UseGlobal);
    // Every collider on the ray, one hit each (its nearest point), in the order the search meets
    // them: not sorted by distance.
    static std::vector<RaycastHit> RaycastAll(const RayQuery& q);
    static std::vector<RaycastHit> RaycastAll(Vec3 origin, Vec3 direction, float maxDistance = Mathf::Infinity,
                                              std::uint32_t layerMask = kDefaultRaycastLayers,
                                              QueryTriggers t = QueryTriggers::UseGlobal);
    // The ray from `start` to `end`.
    static bool Linecast(Vec3 start, Vec3 end, std::uint32_t layerMask = kDefaultRaycastLayers,
                         QueryTriggers t = QueryTriggers::UseGlobal);
    static bool Linecast(Vec3 start, Vec3 end, RaycastHit& hit, std::uint32_t layerMask = kDefaultRaycastLayers,
                         QueryTriggers t = QueryTriggers::UseGlobal);
    // Closest hit of a sphere swept along a ray; colliders the sphere overlaps at its start are
    // not hit. `point` is the touching point on the collider, `normal` the collider's surface normal.
    static bool SphereCast(const SphereQuery& q, RaycastHit* hit = nullptr);
    static bool SphereCast(Vec3 origin, float radius, Vec3 direction, RaycastHit& hit,
                           float maxDistance = Mathf::Infinity, std::uint32_t layerMask = kDefaultRaycastLayers,
                           QueryTriggers t = QueryTriggers::UseGlobal);
    static std::vector<RaycastHit> SphereCastAll(const SphereQuery& q);
    // Whether any collider overlaps the sphere, and which ones.
    static bool CheckSphere(Vec3 position, float radius, std::uint32_t layerMask = kDefaultRaycastLayers,
                            QueryTriggers t = QueryTriggers::UseGlobal);
    static std::vector<Ref<Collider>> OverlapSphere(Vec3 position, float radius,
                                                    std::uint32_t layerMask = kDefaultRaycastLayers,
                                                    QueryTriggers t = QueryTriggers::UseGlobal);

    // Collisions (and trigger contacts) between these two colliders stop (or start again); every
    // other pair is untouched. Kept while both colliders live, through disable and re-enable.
    static void IgnoreCollision(Collider& a, Collider& b, bool ignore = true);
    static bool GetIgnoreCollision(const Collider& a, const Collider& b);

    static Vec3 gravity();
    static void SetGravity(Vec3 g);
    static bool queriesHitTriggers();
    static void SetQueriesHitTriggers(bool hit);
    // Pushes every transform change made since the last step into the world now.
    static void SyncTransforms();
};

}  // namespace physics
