/*
 * Gives behaviours a static front door to the physics world of the running engine. Calls look that
 * world up through World() and hand the work on; the overloads with loose arguments first pack
 * them into a RayQuery or SphereQuery, so the search has one route per kind of cast. Without a
 * world, calls fall back to false, an empty list, a default value or no action. The accessors at
 * the end lead from a hit or collision record to its object, giving null or an empty reference
 * when that is gone.
 */
#include "Physics.h"

#include "Collision.h"
#include "PhysicsWorld.h"
#include "Rigidbody.h"

namespace physics {

using namespace engine;

namespace {

// The world of the running engine; a query without one is an error (said once per engine).
PhysicsWorld* World(const char* what) {
    Engine* e = Engine::TryCurrent();
    if (PhysicsWorld* fast = PhysicsWorld::CurrentFast(e)) return fast;
    PhysicsWorld* w = e ? e->GetModule<PhysicsWorld>() : nullptr;
    // Holds the last engine complained about, so a query repeated each frame logs one error and
    // not hundreds.
    static Engine* warned = nullptr;
    if (!w && e != warned) {
        warned = e;
        LogError(std::string("Physics.") + what + ": no physics world is installed (physics::Install)");
    }
    return w;
}

}  // namespace

// `hit` may be null when only the yes or no matters, as in the overload without a hit argument.
bool Physics::Raycast(const RayQuery& q, RaycastHit* hit) {
    auto* w = World("Raycast");
    return w && w->Raycast(q, hit);
}
bool Physics::Raycast(Vec3 origin, Vec3 direction, float maxDistance, std::uint32_t layerMask, QueryTriggers t) {
    return Raycast(RayQuery{origin, direction, maxDistance, layerMask, t}, nullptr);
}
bool Physics::Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance, std::uint32_t layerMask,
                      QueryTriggers t) {
    return Raycast(RayQuery{origin, direction, maxDistance, layerMask, t}, &hit);
}
std::vector<RaycastHit> Physics::RaycastAll(const RayQuery& q) {
    std::vector<RaycastHit> out;
    if (auto* w = World("RaycastAll")) w->RaycastAll(q, out);
    return out;
}
std::vector<RaycastHit> Physics::RaycastAll(Vec3 origin, Vec3 direction, float maxDistance, std::uint32_t layerMask,
                                            QueryTriggers t) {
    return RaycastAll(RayQuery{origin, direction, maxDistance, layerMask, t});
}
// The difference goes in unnormalised because the query normalises it; its length becomes the
// range. From (0,0,0) to (3,0,4) the ray runs 5 metres.
bool Physics::Linecast(Vec3 start, Vec3 end, std::uint32_t layerMask, QueryTriggers t) {
    Vec3 d = end - start;
    float len = d.magnitude();
    // Equal end points hit nothing and return quietly; a zero direction passed on would be logged
    // as an error.
    if (len == 0) return false;
    return Raycast(RayQuery{start, d, len, layerMask, t}, nullptr);
}
bool Physics::Linecast(Vec3 start, Vec3 end, RaycastHit& hit, std::uint32_t layerMask, QueryTriggers t) {
    Vec3 d = end - start;
    float len = d.magnitude();
    // Leaves `hit` untouched when both ends coincide, so read it only after a true result.
    if (len == 0) return false;
    return Raycast(RayQuery{start, d, len, layerMask, t}, &hit);
}
bool Physics::SphereCast(const SphereQuery& q, RaycastHit* hit) {
    auto* w = World("SphereCast");
    return w && w->SphereCast(q, hit);
}
bool Physics::SphereCast(Vec3 origin, float radius, Vec3 direction, RaycastHit& hit, float maxDistance,
                         std::uint32_t layerMask, QueryTriggers t) {
    return SphereCast(SphereQuery{origin, radius, direction, maxDistance, layerMask, t}, &hit);
}
std::vector<RaycastHit> Physics::SphereCastAll(const SphereQuery& q) {
    std::vector<RaycastHit> out;
    if (auto* w = World("SphereCastAll")) w->SphereCastAll(q, out);
    return out;
}
// Shares the world's overlap search with OverlapSphere: here the list is null and only the flag is
// filled, there the other way round.
bool Physics::CheckSphere(Vec3 position, float radius, std::uint32_t layerMask, QueryTriggers t) {
    bool any = false;
    if (auto* w = World("CheckSphere")) w->OverlapSphere(position, radius, layerMask, t, nullptr, &any);
    return any;
}
std::vector<Ref<Collider>> Physics::OverlapSphere(Vec3 position, float radius, std::uint32_t layerMask,
                                                  QueryTriggers t) {
    std::vector<Ref<Collider>> out;
    if (auto* w = World("OverlapSphere")) w->OverlapSphere(position, radius, layerMask, t, &out, nullptr);
    return out;
}
void Physics::IgnoreCollision(Collider& a, Collider& b, bool ignore) {
    if (auto* w = World("IgnoreCollision")) w->IgnoreCollision(a, b, ignore);
}
bool Physics::GetIgnoreCollision(const Collider& a, const Collider& b) {
    auto* w = World("GetIgnoreCollision");
    return w && w->GetIgnoreCollision(a, b);
}
// Without a world the answer is 9.81 downwards along y, so callers still get a usable vector.
Vec3 Physics::gravity() {
    auto* w = World("gravity");
    return w ? w->gravity() : Vec3{0, -9.81f, 0};
}
void Physics::SetGravity(Vec3 g) {
    if (auto* w = World("SetGravity")) w->SetGravity(g);
}
bool Physics::queriesHitTriggers() {
    auto* w = World("queriesHitTriggers");
    // No world counts as true, the same as the default setting.
    return !w || w->queriesHitTriggers;
}
void Physics::SetQueriesHitTriggers(bool hit) {
    if (auto* w = World("SetQueriesHitTriggers")) w->queriesHitTriggers = hit;
}
void Physics::SyncTransforms() {
    if (auto* w = World("SyncTransforms")) w->SyncTransforms();
}

// ---- hit records ----

Transform* RaycastHit::transform() const {
    // The collider is looked up at each call, so a stored hit gives null once its collider can no
    // longer be reached.
    Collider* c = collider.get();
    return c ? &c->transform() : nullptr;
}
GameObject* RaycastHit::gameObject() const {
    Collider* c = collider.get();
    return c ? &c->gameObject() : nullptr;
}
Ref<Rigidbody> RaycastHit::rigidbody() const {
    Collider* c = collider.get();
    return c ? c->attachedRigidbody() : Ref<Rigidbody>();
}

Transform* Collision::transform() const {
    GameObject* o = gameObject.get();
    return o ? &o->transform() : nullptr;
}
const ContactPoint& Collision::GetContact(int index) const {
    // Checked while still signed: a negative index cast to size_t would turn into a huge one. With
    // 2 contacts, 0 and 1 pass while -1 and 2 throw.
    if (index < 0 || index >= contactCount())
        throw ScriptError("contact " + std::to_string(index) + " is outside the " + std::to_string(contactCount()) +
                          " contacts");
    return contacts[static_cast<std::size_t>(index)];
}

}  // namespace physics
