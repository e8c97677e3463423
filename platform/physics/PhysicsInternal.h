#pragma once
// The world's side of colliders and bodies. Only platform/physics sees Bullet.
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <map>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "Collider.h"
#include "Collision.h"
#include "PhysicsWorld.h"
#include "Rigidbody.h"
#include "ShapeMath.h"

namespace physics {

using namespace engine;

inline btVector3 ToBt(Vec3 v) { return {v.x, v.y, v.z}; }
inline Vec3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(Quat q) { return {q.x, q.y, q.z, q.w}; }
inline Quat FromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }

// Broadphase groups: which kinds of collider may touch at all. Contacts need a simulated body on
// one side; trigger overlaps need something that moves (a body, or a collider moved by code).
enum FilterGroup : int {
    kGroupStatic = 1,     // no rigid body, never moved since it joined
    kGroupKinematic = 2,  // kinematic body, or a collider that follows a moving transform
    kGroupDynamic = 4,
    kGroupTrigger = 8,
};
inline int MaskOf(int group) {
    switch (group) {
        case kGroupStatic:
            return kGroupDynamic;
        case kGroupKinematic:
            return kGroupDynamic | kGroupTrigger;
        case kGroupDynamic:
            return kGroupStatic | kGroupKinematic | kGroupDynamic | kGroupTrigger;
        default:
            return kGroupKinematic | kGroupDynamic;
    }
}

// The mass a body simulates with: at or below 0 counts as 0.0001 kg; a value that is not a number as 1.
inline bool Finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
inline float SafeMass(float m) { return !std::isfinite(m) ? 1.0f : (m > 0.0001f ? m : 0.0001f); }

// A collider's pose as read from its object.
struct Pose {
    Vec3 position;
    Quat rotation;
    Vec3 scale{1, 1, 1};
    bool operator==(const Pose&) const = default;
};

struct Collider::Handle {
    PhysicsWorld::Impl* owner = nullptr;
    Collider* collider = nullptr;  // valid while in the world
    std::weak_ptr<Component> weak;
    GameObject* object = nullptr;
    std::size_t index = 0;  // in Impl::handles
    std::uint32_t id = 0;

    // Bullet side: our own object, or the rigid body this collider is the shape of.
    std::unique_ptr<btCollisionObject> own;
    btCollisionObject* object3d = nullptr;
    Rigidbody* body = nullptr;      // set when this collider is its body's shape
    Rigidbody* attached = nullptr;  // the body of this object or an ancestor (pairs inside one body are skipped)
    std::unique_ptr<btCollisionShape> shape;
    std::vector<btScalar> meshVertices;
    std::vector<int> meshIndices;
    std::unique_ptr<btTriangleIndexVertexArray> meshArray;
    bool meshValid = false;
    bool added = false;  // in the Bullet world
    // A follower (an animated hit box) kept out of Bullet's broadphase while nothing it could touch
    // (a trigger, a simulated body) is near: re-posing hundreds of them there every step costs more
    // than the rest of the step. Queries find it through our own trees either way.
    bool parked = false;
    int group = kGroupStatic;
    bool moved = false;    // a static collider that has been moved: follows as kinematic from now on
    bool inTree = false;   // in the static query tree (else in the moving list)
    bool badPose = false;  // its object's pose (or its size) is not finite: out of queries until it is
    bool badSizeLogged = false;

    // The shape at its world pose, for queries.
    shapes::WorldShape world;
    // What the shape and pose were built from, to notice changes.
    std::uint32_t shapeVersion = 0;
    Vec3 dims;
    Vec3 builtCenter;
    bool builtTrigger = false;
    Pose pose;
    std::uint64_t poseStamp = 0;  // the transform's pose stamp when `pose` was last found current
    Vec3 offset;                  // world offset from the object's position to the shape's centre
};

struct Rigidbody::State {
    PhysicsWorld::Impl* world = nullptr;
    GameObject* object = nullptr;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btDefaultMotionState> motion;
    std::unique_ptr<btEmptyShape> empty;
    Collider::Handle* shapeOf = nullptr;        // the first of `parts`
    std::vector<Collider::Handle*> parts;       // the colliders making up the body's shape
    std::unique_ptr<btCompoundShape> compound;  // when they are several, or on children
    Vec3 comLocal;                              // compound: its origin from the object, object axes
    bool added = false;
    bool inWorld = false;  // registered with the world (enabled on an active object)
    float appliedMass = -1;
    bool appliedKinematic = false;
    bool simulated = false;  // dynamic in Bullet (not kinematic, not a mesh)
    bool appliedFreeze = false;
    // Pose written back after the last step, to notice code moving the object.
    Pose written;
    bool hasWritten = false;
    bool hasTarget = false;
    Vec3 targetPos;
    bool hasTargetRot = false;
    Quat targetRot;
    // Kept while the body does not exist, and forces waiting for the next step.
    Vec3 velocity, angular;
    Vec3 force, torque;
    Vec3 preStepVelocity;
};

struct PairInfo {
    std::weak_ptr<Component> a, b;  // a has the lower id
    bool trigger = false;
    std::vector<ContactPoint> contacts;  // normals from b towards a
    Vec3 velocityA, velocityB;
};

struct ContactEvent {
    PairInfo pair;
    bool enter = true;
};

// Bounding volume tree over the colliders that do not move, rebuilt when that set changes.
struct QueryTree {
    struct Node {
        float mn[3], mx[3];
        int left = -1;  // inner: first child index (the second follows); leaf: -1
        int first = 0, count = 0;
    };
    std::vector<Node> nodes;
    std::vector<Collider::Handle*> items;
    std::vector<float> boxes;  // min xyz, max xyz per item, next to each other for the leaf tests
    void Build(std::vector<Collider::Handle*> handles);
    // The same tree with its boxes brought up to the items' current bounds.
    void Refit();
    void Clear() {
        nodes.clear();
        items.clear();
        boxes.clear();
    }
};

struct PhysicsWorld::Impl {
    Engine* engine = nullptr;
    PhysicsWorld* self = nullptr;
    std::unique_ptr<btDefaultCollisionConfiguration> config;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<btDbvtBroadphase> broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<btDiscreteDynamicsWorld> world;
    std::unique_ptr<btOverlapFilterCallback> filter;

    std::vector<Collider::Handle*> handles;
    std::vector<std::unique_ptr<Collider::Handle>> owned;  // parallel to handles
    std::vector<Rigidbody*> bodies;
    std::vector<std::weak_ptr<Component>> fresh;  // joined since the last sync: checked before a query

    QueryTree tree;
    std::vector<Collider::Handle*> moving;
    bool treeDirty = true;
    // The colliders that move, in a tree of their own: its bounds are refitted to their poses before
    // the first query after they moved, and the tree is built again now and then as they wander.
    QueryTree movingTree;
    bool movingStale = true;
    int movingRefits = 0;
    std::vector<float> nearBoxes;  // scratch: what parked followers may touch, grown, 6 floats each

    std::unordered_set<std::uint64_t> ignored;
    std::unordered_map<std::uint32_t, std::vector<std::uint32_t>> ignoredBy;

    std::unordered_map<std::uint64_t, PairInfo> touching;  // at the end of the last step
    std::vector<ContactEvent> events;                      // waiting for AfterPhysics
    // Trigger contacts of a character's parts, per character and zone: the parts now inside.
    struct PartTouch {
        std::weak_ptr<GameObject> owner;
        std::weak_ptr<Component> zone;
        std::vector<std::weak_ptr<Component>> parts;
    };
    std::map<std::pair<const GameObject*, std::uint32_t>, PartTouch> partTouches;
    void PartContact(GameObject& owner, Collider& part, Collider& zone, bool enter);
    void ForgetGonePartContacts();
    bool loggedNoShape = false;

    static std::uint64_t Key(std::uint32_t a, std::uint32_t b) {
        if (a > b) std::swap(a, b);
        return (static_cast<std::uint64_t>(a) << 32) | b;
    }
    bool Ignored(std::uint32_t a, std::uint32_t b) const { return !ignored.empty() && ignored.count(Key(a, b)); }

    // Membership and building.
    // Rebuilds the Bullet side of an object's colliders, or of the whole body they belong to.
    void RebuildObject(GameObject& o);
    void DetachHandles(const std::vector<Collider::Handle*>& hs);
    void DetachBody(Rigidbody& rb);
    void AttachOwn(Collider::Handle& h, Rigidbody* attached);
    void BuildShape(Collider::Handle& h);
    void RemoveHandle(Collider::Handle& h, bool colliderAlive);
    Pose ReadPose(const GameObject& o) const;
    void UpdateWorldShape(Collider::Handle& h, const Pose& p);
    void PlaceOwn(Collider::Handle& h);
    bool ShapeChanged(const Collider::Handle& h) const;
    void RefreshFresh();
    void SyncAll(float dt, bool stepping);
    void PrepareBody(Rigidbody& rb, float dt);
    void WriteBack(Rigidbody& rb);
    void UpdateParts(Rigidbody::State& st);
    void CollectContacts();
    void DropPairsOf(std::uint32_t id);
    // A body freed without OnDisable: forget it without touching its object.
    void ForgetBody(Rigidbody& rb);
    void Readd(btCollisionObject* o, int group);
    void EnsureTree();
    void BuildMoving();
    void RefitMoving();
    // Parked followers join Bullet's broadphase when near a trigger or a simulated body, and leave
    // it when they are well away again.
    void UpdateParked(float dt);
    bool Parks(const Collider::Handle& h) const { return h.own && !h.body && h.group == kGroupKinematic; }
    Collider::Handle* HandleOf(const btCollisionObject* o) const {
        return static_cast<Collider::Handle*>(o->getUserPointer());
    }
    bool Accepts(const Collider::Handle& h, std::uint32_t mask, QueryTriggers t) const;

    // Queries: visit candidates whose bounds (grown by R) the ray meets; `visit` returns the new
    // maximum distance (closest queries shrink it).
    template <class F>
    void Traverse(Vec3 o, Vec3 d, float maxT, float R, F&& visit);
    bool CastHandle(Collider::Handle& h, Vec3 o, Vec3 d, float maxT, float R, shapes::CastHit& out, int& triangle);
    // Closest and all-hits rays (R = 0) and sphere casts.
    bool Closest(const char* what, Vec3 origin, Vec3 dir, float maxDist, float R, std::uint32_t mask, QueryTriggers t,
                 RaycastHit* hit);
    void All(const char* what, Vec3 origin, Vec3 dir, float maxDist, float R, std::uint32_t mask, QueryTriggers t,
             std::vector<RaycastHit>& out);
};

}  // namespace physics
