/*
 * Drives the physics module through a whole Engine: rays, sphere casts and overlap checks, trigger
 * and collision callbacks, rigid bodies, and colliders moved by code. A test builds a few objects
 * with the fixture's helpers, steps frames of 1/60 s, then queries through the static Physics
 * functions or reads the counters that Recorder components gathered during those frames. The
 * queries take no engine argument, so they rely on SetUp having installed physics first. Freshly
 * built objects are queried at once, but a collider that is moved or resized later gets at least
 * one frame before the next query. Most expected numbers follow from plain geometry: centre, half
 * size, radius and scale.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <tuple>

#include "platform/engine/EngineInternal.h"
#include "platform/engine/SceneLoader.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

using namespace engine;
using namespace physics;

namespace {

// Counts the contact callbacks its object receives.
struct Recorder : Component {
    LS_COMPONENT(Recorder)
public:
    // These are running totals that nothing resets, so a test that sends the same object into a
    // second zone expects 2, not 1.
    int triggerEnters = 0, triggerExits = 0, collisionEnters = 0;
    // Holds the names of trigger and collision partners together, in the order the calls came.
    // Names are stored as strings, so they can still be read after the other object is destroyed,
    // and repeats are kept so that a test can count them.
    std::vector<std::string> others;
    Vec3 lastNormal;
    void OnTriggerEnter(Collider& other) override {
        ++triggerEnters;
        others.push_back(other.gameObject().name);
    }
    void OnTriggerExit(Collider&) override { ++triggerExits; }
    void OnCollisionEnter(Collision& c) override {
        ++collisionEnters;
        others.push_back(c.gameObject->name);
        // GetContact(0) needs at least one contact. Without one, lastNormal keeps the value of an
        // earlier collision.
        if (c.contactCount() > 0) lastNormal = c.GetContact(0).normal;
    }
    static void Describe(Describer<Recorder>&) {}
};

// GoogleTest constructs a new fixture for each test, so every test starts with its own engine and
// none of the objects from the one before.
struct PhysicsFixture : ::testing::Test {
    Engine engine;
    RaycastHit hit_;
    // Null until SetUp runs. It holds the address of what Install returns and does not own it.
    PhysicsWorld* world = nullptr;
    void SetUp() override { world = &physics::Install(engine); }
    // Steps whole engine frames rather than physics alone, so callbacks, pending destruction and
    // transform changes are all carried through. Sixty frames make one second of engine time.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(1.0f / 60.0f);
    }
    // The size is the full edge length, centred on pos: depth 2 at z = 10 covers z from 9 to 11.
    GameObject& Box(const char* name, Vec3 pos, Vec3 size = {1, 1, 1}, int layer = 0) {
        GameObject& o = engine.CreateObject(name);
        o.layer = layer;
        o.transform().localPosition = pos;
        o.AddComponent<BoxCollider>()->size = size;
        return o;
    }
    GameObject& Sphere(const char* name, Vec3 pos, float r) {
        GameObject& o = engine.CreateObject(name);
        o.transform().localPosition = pos;
        o.AddComponent<SphereCollider>()->radius = r;
        return o;
    }
    // The set drops order and duplicates. A test that must notice a collider reported twice has to
    // check the size of the hit list as well.
    static std::set<std::string> Names(const std::vector<RaycastHit>& hits) {
        std::set<std::string> out;
        for (auto& h : hits) out.insert(h.gameObject()->name);
        return out;
    }
};

TEST_F(PhysicsFixture, RayAtBoxReportsPointNormalColliderAndDistance) {
    GameObject& box = Box("Crate", {0, 0, 10}, {2, 2, 2});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100));
    EXPECT_EQ(hit.collider.get(), box.GetComponent<BoxCollider>().get());
    EXPECT_EQ(hit.transform(), &box.transform());
    // The front face is at 10 - 2 / 2 = 9. The ray starts at the origin along +z, so distance and
    // point.z agree, and the 8.9 m ray below stops just short of the box.
    EXPECT_NEAR(hit.distance, 9, 1e-4);
    EXPECT_NEAR(hit.point.z, 9, 1e-4);
    EXPECT_NEAR(hit.normal.z, -1, 1e-5);
    // Too short, and pointing away.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 8.9f));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, -1}, 100));
}

TEST_F(PhysicsFixture, ClosestHitOnRotatedScaledAndOffsetShapes) {
    GameObject& box = Box("Turned", {0, 0, 10}, {1, 1, 1});
    // The collider's size stays 1 and the scale of 2 makes it a 2 m cube. Turned 45 degrees, its
    // edge at half the diagonal, sqrt(1 + 1) = 1.414, faces the ray, so the hit is near 8.586. An
    // unturned cube would give 9, and one with its scale ignored 9.293.
    box.transform().localRotation = Quat::Euler(0, 45, 0);
    box.transform().localScale = {2, 2, 2};
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100));
    EXPECT_NEAR(hit.distance, 10 - std::sqrt(2.0f), 1e-3);  // the corner of a 2 m cube turned 45 degrees

    GameObject& capsule = engine.CreateObject("Capsule");
    capsule.transform().localPosition = {5, 0, 0};
    auto cap = capsule.AddComponent<CapsuleCollider>();
    cap->radius = 0.5f;
    // The height includes both round ends. With centre 1 the top is at 1 + 1.5 = 2.5; if the
    // radius were added on top of the height, the ray would stop at 3.
    cap->height = 3;
    cap->center = {0, 1, 0};
    ASSERT_TRUE(Physics::Raycast({5, 10, 0}, {0, -1, 0}, hit, 100));
    EXPECT_NEAR(hit.point.y, 2.5f, 1e-4);  // top of the cap: centre 1 + height / 2
    EXPECT_NEAR(hit.normal.y, 1, 1e-4);
}

TEST_F(PhysicsFixture, LayerMasksSelectLayersAndTheDefaultSkipsLayerTwo) {
    // Along the ray the order is OnTwo at z = 3, OnNine at 4, OnZero at 5. The nearest box whose
    // layer is in the mask wins, so the name that comes back shows which layers got through.
    Box("OnZero", {0, 0, 5}, {1, 1, 1}, 0);
    Box("OnTwo", {0, 0, 3}, {1, 1, 1}, kIgnoreRaycastLayer);
    Box("OnNine", {0, 0, 4}, {1, 1, 1}, 9);
    struct Case {
        std::uint32_t mask;
        // Null means that the mask must let nothing through.
        const char* expected;
    };
    // The default mask drops layer 2, which leaves OnNine nearest. Clearing bit 9 as well leaves
    // OnZero. No box is on layer 31, so that mask finds nothing; the literal is unsigned so that
    // the shift into the top bit is well defined.
    for (Case c : {Case{kDefaultRaycastLayers, "OnNine"}, Case{1u << 0, "OnZero"}, Case{kAllLayers, "OnTwo"},
                   Case{~(1u << 9) & kDefaultRaycastLayers, "OnZero"}, Case{1u << 31, nullptr}}) {
        RaycastHit hit;
        bool any = Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100, c.mask);
        if (!c.expected) {
            EXPECT_FALSE(any) << std::hex << c.mask;
        } else {
            ASSERT_TRUE(any) << std::hex << c.mask;
            EXPECT_EQ(hit.gameObject()->name, c.expected) << std::hex << c.mask;
        }
    }
}

TEST_F(PhysicsFixture, AllHitsRayReturnsEveryColliderOnTheLineOnce) {
    Box("A", {0, 0, 2});
    Sphere("B", {0, 0, 6}, 0.5f);
    Box("C", {0, 0, 10});
    Box("Beside", {3, 0, 6});
    Box("Beyond", {0, 0, 30});
    auto hits = Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, 20);
    // The count is checked apart from the names because Names would merge a collider reported
    // twice. Beside covers x from 2.5 to 3.5, off the line, and Beyond starts at z = 29.5, past
    // the 20 m reach.
    EXPECT_EQ(hits.size(), 3u);
    EXPECT_EQ(Names(hits), (std::set<std::string>{"A", "B", "C"}));
    // The ray runs from the origin along +z, so each hit's z must equal its own distance. This
    // ties the two fields together without assuming an order of the hits.
    for (auto& h : hits) EXPECT_NEAR(h.point.z, h.distance, 1e-4);
}

TEST_F(PhysicsFixture, RayStartingInsideAColliderIgnoresIt) {
    GameObject& player = engine.CreateObject("Player");
    auto cap = player.AddComponent<CapsuleCollider>();
    cap->radius = 0.5f;
    cap->height = 2;
    Box("Wall", {0, 0, 5});
    RaycastHit hit;
    // A capsule of height 2 reaches from y = -1 to 1, so a start at y = 0.5 is inside it. The ray
    // has to pass out through the capsule's own surface unreported and go on to the wall.
    ASSERT_TRUE(Physics::Raycast({0, 0.5f, 0}, {0, 0, 1}, hit, 100));
    EXPECT_EQ(hit.gameObject()->name, "Wall");
    EXPECT_EQ(Names(Physics::RaycastAll({0, 0.5f, 0}, {0, 0, 1}, 100)), std::set<std::string>{"Wall"});
    // From outside the capsule is hit.
    ASSERT_TRUE(Physics::Raycast({0, 0, -5}, {0, 0, 1}, hit, 100));
    EXPECT_EQ(hit.gameObject()->name, "Player");
}

TEST_F(PhysicsFixture, DisabledInactiveAndDestroyedCollidersAreNotHit) {
    GameObject& box = Box("Box", {0, 0, 5});
    auto col = box.GetComponent<BoxCollider>();
    // No frame is stepped between these switches and the queries, so both the enabled flag and the
    // object's active state must take effect at once.
    col->enabled = false;
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100));
    col->enabled = true;
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100));
    box.SetActive(false);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100));
    box.SetActive(true);
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100));
    engine.Destroy(box);
    Frames(1);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100));
    // A ray that misses could also mean a collider that is merely skipped. The count shows that
    // the world has let go of it.
    EXPECT_EQ(world->colliderCount(), 0);
}

TEST_F(PhysicsFixture, CollidersFollowCodeMovesReparentingAndSizeEdits) {
    GameObject& box = Box("Box", {0, 0, 5});
    // Only the transform is written and physics is not told. The frame that follows has to pick up
    // the change, or the ray at x = 0 would still find the box.
    box.transform().localPosition = {10, 0, 5};
    Frames(1);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100));
    EXPECT_TRUE(Physics::Raycast({10, 0, 0}, {0, 0, 1}, 100));

    GameObject& parent = engine.CreateObject("Parent");
    parent.transform().localPosition = {-20, 0, 0};
    // Passing false keeps the local position, so (10, 0, 5) under a parent at x = -20 lands at x =
    // -10.
    box.transform().SetParent(&parent.transform(), false);  // now at (-10, 0, 5)
    Frames(1);
    EXPECT_TRUE(Physics::Raycast({-10, 0, 0}, {0, 0, 1}, 100));
    // The box's own local position does not change here. Its collider has to follow because an
    // ancestor moved: -40 + 10 = -30.
    parent.transform().localPosition = {-40, 0, 0};
    Frames(1);
    EXPECT_FALSE(Physics::Raycast({-10, 0, 0}, {0, 0, 1}, 100));
    EXPECT_TRUE(Physics::Raycast({-30, 0, 0}, {0, 0, 1}, 100));

    // With depth 8 around z = 5 the front face moves to 5 - 4 = 1. The old depth of 1 would give a
    // distance of 4.5.
    box.GetComponent<BoxCollider>()->size = {1, 1, 8};
    Frames(1);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({-30, 0, 0}, {0, 0, 1}, hit, 100));
    EXPECT_NEAR(hit.distance, 1, 1e-4);
}

TEST_F(PhysicsFixture, SphereCastHitsWhatTheSweptSphereTouches) {
    Box("Wall", {0, 0, 10}, {4, 4, 1});
    // Its near side is at x = 2.5. A sphere of radius 1 swept along x = 0 passes it, while radius
    // 2.6 reaches 0.1 m past that side and meets it long before the wall.
    Box("Low", {3, 0, 5}, {1, 1, 1});
    RaycastHit hit;
    ASSERT_TRUE(Physics::SphereCast({0, 0, 0}, 1.0f, {0, 0, 1}, hit, 100));
    EXPECT_EQ(hit.gameObject()->name, "Wall");
    EXPECT_NEAR(hit.distance, 8.5f, 1e-4);  // face at 9.5 less the radius
    // The distance is how far the sphere's centre travels, while the point lies on the surface
    // that was touched. In this head-on hit they differ by exactly the radius.
    EXPECT_NEAR(hit.point.z, 9.5f, 1e-4);
    EXPECT_NEAR(hit.normal.z, -1, 1e-4);
    // A wider sphere grazes the edge of the low box first.
    ASSERT_TRUE(Physics::SphereCast({0, 0, 0}, 2.6f, {0, 0, 1}, hit, 100));
    EXPECT_EQ(hit.gameObject()->name, "Low");
    // A ray misses what a sphere of the same path hits.
    EXPECT_FALSE(Physics::Raycast({0, 2.5f, 0}, {0, 0, 1}, 100));
    // The wall's top is at y = 2, so a ray at 2.5 passes over it. The sphere of radius 1 reaches
    // down to 1.5 and touches.
    EXPECT_TRUE(Physics::SphereCast({0, 2.5f, 0}, 1, {0, 0, 1}, hit, 100));
    // Mask applies to casts too.
    EXPECT_FALSE(Physics::SphereCast({0, 0, 0}, 1.0f, {0, 0, 1}, hit, 100, 1u << 5));
}

TEST_F(PhysicsFixture, MeshColliderIsHitOnItsFrontFaces) {
    GameObject& floor = engine.CreateObject("Floor");
    floor.transform().localPosition = {0, -1, 0};
    auto mesh = floor.AddComponent<MeshCollider>();
    // The order of the indices decides which side is the front. For 0, 2, 1 the edges (10, 0, 10)
    // and (10, 0, 0) have the cross product (0, 100, 0), so the triangle faces up, and 0, 3, 2
    // does likewise. Swapping two indices would turn that triangle's front downwards and the rays
    // from above would miss it.
    mesh->SetMesh({{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}}, {0, 2, 1, 0, 3, 2});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({1, 5, 1}, {0, -1, 0}, hit, 100));
    EXPECT_NEAR(hit.point.y, -1, 1e-4);
    EXPECT_NEAR(hit.normal.y, 1, 1e-4);
    EXPECT_GE(hit.triangleIndex, 0);
    EXPECT_FALSE(Physics::Raycast({1, -5, 1}, {0, 1, 0}, hit, 100));  // from below: a back face
    ASSERT_TRUE(Physics::SphereCast({1, 5, 1}, 0.5f, {0, -1, 0}, hit, 100));
    EXPECT_NEAR(hit.distance, 5.5f, 0.05f);  // the sphere's centre stops half a metre above the floor
    EXPECT_EQ(hit.gameObject(), &floor);

    // The capture begins before the faulty mesh exists, so the error is seen whether it is raised
    // by SetMesh or by the frame after it. Index 7 is out of range because there are only two
    // vertices.
    LogCapture log;
    GameObject& bad = engine.CreateObject("Bad");
    auto broken = bad.AddComponent<MeshCollider>();
    broken->SetMesh({{0, 0, 0}, {1, 0, 0}}, {0, 1, 7});
    Frames(1);
    EXPECT_TRUE(log.HasSubstring(LogLevel::Error, "MeshCollider on 'Bad': triangle index 7"));
}

TEST_F(PhysicsFixture, BadQueryInputIsAnErrorAndHitsNothing) {
    Box("Box", {0, 0, 5});
    LogCapture log;
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0}, 100));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, -1));
    EXPECT_FALSE(Physics::Raycast({NAN, 0, 0}, {0, 0, 1}, 100));
    EXPECT_TRUE(Physics::RaycastAll({0, 0, 0}, {0, 0, 0}, 100).empty());
    // The exact count demands one error from each of the four calls: none may fail silently and
    // none may complain twice.
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 4);
    EXPECT_TRUE(log.Has(LogLevel::Error, "Physics.Raycast: direction is zero"));
}

TEST_F(PhysicsFixture, AnObjectMovedToANonFiniteSpotDropsOutUntilItIsBack) {
    GameObject& box = Box("Lost", {0, 0, 5});
    GameObject& ball = Sphere("Ball", {0, 5, 5}, 0.5f);
    ball.AddComponent<Rigidbody>();
    LogCapture log;
    Frames(1);
    box.transform().localPosition = {NAN, 0, 5};
    Frames(2);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100));
    // Two frames and a ray have met the bad position by now, yet it may be logged only once, or a
    // lost object would fill the log frame after frame.
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 1);
    EXPECT_TRUE(
        log.HasSubstring(LogLevel::Error, "'Lost' has a position, rotation or scale that is not a finite number"));
    box.transform().localPosition = {0, 0, 5};
    Frames(1);
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100));
    Frames(60);
    // The box's top at 0.5 plus the ball's radius of 0.5 gives 1. If the collider came back for
    // rays but not for the simulation, the ball would fall past it.
    EXPECT_NEAR(ball.transform().position().y, 1.0f, 0.05f);  // came to rest on the box again

    // The same for a size that is not a number, said once.
    log.Clear();
    box.GetComponent<BoxCollider>()->size = {1, NAN, 1};
    Frames(5);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100));
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 1);
    box.GetComponent<BoxCollider>()->size = {1, 1, 1};
    Frames(1);
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100));
}

TEST_F(PhysicsFixture, TriggersFireOnceOnEntryAndOnceOnExit) {
    GameObject& zone = Box("Zone", {0, 0, 0}, {2, 2, 2});
    // The flag is set before the first frame, so the zone is a trigger from the start of the
    // simulation.
    zone.GetComponent<BoxCollider>()->isTrigger = true;
    auto zoneLog = zone.AddComponent<Recorder>();
    GameObject& walker = Sphere("Walker", {-5, 0, 0}, 0.5f);
    auto walkerLog = walker.AddComponent<Recorder>();
    Frames(2);
    // A collider moved by code (no rigid body) walks through the zone.
    for (int i = 0; i < 100; ++i) {
        // The walker goes from x = -5 to 5. With a zone half width of 1 and a radius of 0.5 they
        // overlap while x is between -1.5 and 1.5, roughly moves 35 to 65, so the check at i = 50
        // (x = 0.1) falls well inside.
        walker.transform().localPosition.x += 0.1f;
        Frames(1);
        if (i == 50) {  // inside and staying
            // Checked in the middle of the stay to catch an enter that fires again on each frame
            // of overlap, or an exit that comes too early.
            EXPECT_EQ(zoneLog->triggerEnters, 1);
            EXPECT_EQ(zoneLog->triggerExits, 0);
        }
    }
    EXPECT_EQ(zoneLog->triggerEnters, 1);
    EXPECT_EQ(zoneLog->triggerExits, 1);
    EXPECT_EQ(walkerLog->triggerEnters, 1);
    ASSERT_FALSE(zoneLog->others.empty());
    EXPECT_EQ(zoneLog->others[0], "Walker");
    EXPECT_EQ(zoneLog->collisionEnters + walkerLog->collisionEnters, 0);
    // Triggers are hit by queries only when asked.
    EXPECT_FALSE(Physics::Raycast({0, 0, -5}, {0, 0, 1}, 10, kDefaultRaycastLayers, QueryTriggers::Ignore));
    // By now the walker is at x = 5, off this ray, so the zone is the only thing it can hit.
    EXPECT_TRUE(Physics::Raycast({0, 0, -5}, {0, 0, 1}, 10, kDefaultRaycastLayers, QueryTriggers::Collide));
}

// The root of a character whose colliders are all on its body parts.
struct CharacterRoot : Recorder {
    LS_COMPONENT(CharacterRoot)
public:
    // This override is what sets the type apart from Recorder. It asks for the contacts of
    // colliders on child objects to be reported here too, merged into one enter and one exit per
    // zone.
    bool GathersPartContacts() const override { return true; }
    static void Describe(Describer<CharacterRoot>&) {}
};

TEST_F(PhysicsFixture, BodyPartsInATriggerReachTheirCharacterOncePerZone) {
    GameObject& zone = Box("Zone", {0, 0, 0}, {2, 4, 2});
    zone.GetComponent<BoxCollider>()->isTrigger = true;
    auto zoneLog = zone.AddComponent<Recorder>();
    GameObject& other = Box("OtherZone", {0, 0, 3}, {2, 4, 2});
    other.GetComponent<BoxCollider>()->isTrigger = true;
    // A character as the enemies are built: no collider and no body on the root, a head and a
    // torso below it (the head one level deeper, as on a skeleton).
    GameObject& man = engine.CreateObject("Man");
    man.transform().localPosition = {-6, 0, 0};
    auto manLog = man.AddComponent<CharacterRoot>();
    GameObject& torso = engine.CreateObject("Torso", &man.transform());
    torso.AddComponent<BoxCollider>()->size = {0.5f, 0.6f, 0.3f};
    auto torsoLog = torso.AddComponent<Recorder>();
    GameObject& head = engine.CreateObject("Head", &torso.transform());
    head.transform().localPosition = {0.8f, 0.5f, 0};  // enters first, leaves first
    head.AddComponent<SphereCollider>()->radius = 0.15f;
    Frames(2);
    std::vector<int> enters, exits;
    for (int i = 0; i < 120; ++i) {
        man.transform().localPosition.x += 0.1f;
        Frames(1);
        // The totals are sampled after every frame so that the frame of each change can be found
        // afterwards, not just the final number.
        enters.push_back(manLog->triggerEnters);
        exits.push_back(manLog->triggerExits);
    }
    // Both parts were in the zone, each told the zone; the character heard of it once each way,
    // when the first part went in and when the last came out.
    EXPECT_EQ(zoneLog->triggerEnters, 2);
    EXPECT_EQ(zoneLog->triggerExits, 2);
    EXPECT_EQ(torsoLog->triggerEnters, 1);
    EXPECT_EQ(manLog->triggerEnters, 1);
    EXPECT_EQ(manLog->triggerExits, 1);
    ASSERT_FALSE(manLog->others.empty());
    EXPECT_EQ(manLog->others[0], "Zone");
    // Gives the index of the first frame on which the total was 1. If that never happened the
    // result would be 120, the length of the list.
    int firstIn = static_cast<int>(std::find(enters.begin(), enters.end(), 1) - enters.begin());
    int lastOut = static_cast<int>(std::find(exits.begin(), exits.end(), 1) - exits.begin());
    // The head's leading edge is 0.95 ahead of the man, so it reaches the zone near move 41; the
    // torso's, 0.25 ahead, near move 48. On the way out the head clears near move 64 and the torso
    // near move 73. The limits 45 and 65 fall between the two parts, so a report tied to the wrong
    // one fails.
    EXPECT_LT(firstIn, 45);  // the head reaches the zone's edge at x = -1 before the torso
    EXPECT_GT(lastOut, 65);  // the torso leaves after the head

    // A part destroyed inside a zone: the character leaves when its last part is gone.
    man.transform().localPosition = {0, 0, 3};
    head.transform().localPosition = {0, 0.5f, 0};
    Frames(2);
    // The jump puts both parts into OtherZone in the same step, and that still adds only one to
    // the 1 left from the first zone.
    EXPECT_EQ(manLog->triggerEnters, 2);
    engine.Destroy(head);
    Frames(2);
    // The torso is still inside, so losing the head must not count as the character leaving.
    EXPECT_EQ(manLog->triggerExits, 1);
    engine.Destroy(torso);
    Frames(2);
    EXPECT_EQ(manLog->triggerExits, 2);
}

TEST_F(PhysicsFixture, BodiesFallRestAndReportCollisionOnceAndIgnoreCollisionStopsOnePairOnly) {
    GameObject& ground = Box("Ground", {0, -0.5f, 0}, {50, 1, 50});
    auto groundCol = ground.GetComponent<BoxCollider>();
    // The return type is written out because a lambda would otherwise deduce a plain GameObject
    // and try to return a copy instead of the object in the scene.
    auto drop = [&](const char* name, float x) -> GameObject& {
        GameObject& o = Sphere(name, {x, 2, 0}, 0.5f);
        o.AddComponent<Rigidbody>();
        o.AddComponent<Recorder>();
        return o;
    };
    GameObject& kept = drop("Kept", 0);
    GameObject& ghost = drop("Ghost", 3);
    Physics::IgnoreCollision(*ghost.GetComponent<SphereCollider>(), *groundCol);
    // The colliders are passed in the opposite order from the call above, so the ignored pair must
    // hold either way round.
    EXPECT_TRUE(Physics::GetIgnoreCollision(*groundCol, *ghost.GetComponent<SphereCollider>()));
    EXPECT_FALSE(Physics::GetIgnoreCollision(*groundCol, *kept.GetComponent<SphereCollider>()));
    Frames(120);
    EXPECT_NEAR(kept.transform().position().y, 0.5f, 0.05f);
    EXPECT_LT(ghost.transform().position().y, -5);
    auto rec = kept.GetComponent<Recorder>();
    // The ball goes on resting on the ground for many frames, yet the contact counts as a single
    // enter. Kept and Ghost are 3 m apart and cannot touch each other.
    EXPECT_EQ(rec->collisionEnters, 1);
    EXPECT_EQ(rec->others, std::vector<std::string>{"Ground"});
    EXPECT_GT(rec->lastNormal.y, 0.9f);  // from the ground towards the ball
    EXPECT_EQ(ghost.GetComponent<Recorder>()->collisionEnters, 0);
}

TEST_F(PhysicsFixture, ExplosionPushesBodiesAwayFromItsCentreWithinItsRadius) {
    struct Case {
        Vec3 at;
        float radius;
        bool moves;
    };
    // The third crate is 12 m away, beyond the radius of 10, and must stay still. In the last case
    // a radius of 0 means no limit on distance, so a crate 4 m away is still pushed.
    for (Case c : {Case{{3, 0, 0}, 10, true}, Case{{-2, 0, 2}, 10, true}, Case{{0, 0, 12}, 10, false},
                   Case{{0, 4, 0}, 0, true}}) {
        GameObject& o = Sphere("Crate", c.at, 0.5f);
        auto rb = o.AddComponent<Rigidbody>();
        // Without gravity the blast is the only thing that can give the crate speed, so its
        // direction can be compared with the line from the centre.
        rb->useGravity = false;
        rb->AddExplosionForce(500, {0, 0, 0}, c.radius, 0, ForceMode::Impulse);
        Frames(1);
        Vec3 v = rb->velocity();
        if (c.moves) {
            EXPECT_GT(Vec3::Dot(v, c.at.normalized()), 0.5f) << c.at.x << "," << c.at.z;
            EXPECT_LT(Vec3::Angle(v, c.at), 5.0f);
            EXPECT_GT(Vec3::Dot(o.transform().position() - c.at, c.at), 0);
        } else {
            EXPECT_LT(v.magnitude(), 1e-5f);
        }
        // Each crate is removed, and a frame stepped, before the next case, so that the cases
        // cannot touch one another.
        engine.Destroy(o);
        Frames(1);
    }
}

TEST_F(PhysicsFixture, DragSlowsABodyAndKinematicBodiesFollowTheirTransform) {
    GameObject& o = Sphere("Puck", {0, 10, 0}, 0.5f);
    auto rb = o.AddComponent<Rigidbody>();
    rb->useGravity = false;
    rb->drag = 2;
    rb->SetVelocity({10, 0, 0});
    Frames(60);
    // Each step is expected to multiply the speed by 1 / (1 + 2 / 60), about 0.968. Over 59 steps
    // that leaves about 1.44 of the 10 m/s; using 59 rather than 60 allows for one step without
    // drag, and 0.01 covers rounding.
    EXPECT_LT(rb->velocity().x, 10 * std::pow(1 / (1 + 2 / 60.0f), 59) + 0.01f);
    EXPECT_GT(o.transform().position().x, 1);

    GameObject& k = Box("Lift", {20, 0, 0});
    auto kb = k.AddComponent<Rigidbody>();
    kb->isKinematic = true;
    Frames(1);
    // The body is moved through its transform alone. The two rays afterwards check that the
    // collider arrived at y = 5 and left nothing behind at y = 0.
    k.transform().localPosition = {20, 5, 0};
    Frames(2);
    EXPECT_NEAR(k.transform().position().y, 5, 1e-5);  // gravity does not move it
    EXPECT_TRUE(Physics::Raycast({20, 5, -5}, {0, 0, 1}, 100));
    EXPECT_FALSE(Physics::Raycast({20, 0, -5}, {0, 0, 1}, 100));
}

TEST_F(PhysicsFixture, OverlapSphereFindsCollidersWithinReach) {
    Box("Near", {1.2f, 0, 0});
    Box("Far", {5, 0, 0});
    Box("Hidden", {0, 1.2f, 0}, {1, 1, 1}, kIgnoreRaycastLayer);
    EXPECT_TRUE(Physics::CheckSphere({0, 0, 0}, 1));
    EXPECT_FALSE(Physics::CheckSphere({0, 0, 0}, 0.5f));
    // Near and Hidden both start 0.7 m from the centre, which is why radius 1 reaches them and 0.5
    // does not. Hidden is on the layer that default queries skip, so it takes kAllLayers to find
    // it.
    auto found = Physics::OverlapSphere({0, 0, 0}, 1, kAllLayers);
    std::set<std::string> names;
    for (auto& c : found) names.insert(c->gameObject().name);
    EXPECT_EQ(names, (std::set<std::string>{"Near", "Hidden"}));
}

TEST_F(PhysicsFixture, SceneFilesSetColliderAndBodyFields) {
    json scene = json::parse(R"({ "scene": "T", "objects": [
        { "name": "Crate", "position": [0, 0, 5], "layer": 9, "components": [
          { "type": "BoxCollider", "fields": { "size": [2, 2, 2], "center": [0, 1, 0], "navigationStatic": true } },
          { "type": "Rigidbody", "fields": { "mass": 4, "isKinematic": true, "drag": 0.5 } } ] },
        { "name": "Zone", "components": [
          { "type": "SphereCollider", "fields": { "radius": 3, "isTrigger": true } } ] } ] })");
    LogCapture log;
    // The lambda refers to the local JSON instead of copying it, so the scene has to be loaded
    // before this test returns.
    engine.scenes.Register("T", [&](Engine& en) { SceneLoader(en, "T.json").BuildScene(scene); });
    ASSERT_TRUE(engine::EngineInternal::LoadNow(engine, "T"));
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
    GameObject* crate = engine.FindPath("Crate");
    auto rb = crate->GetComponent<Rigidbody>();
    EXPECT_EQ(rb->mass, 4);
    EXPECT_TRUE(rb->isKinematic);
    EXPECT_TRUE(crate->GetComponent<BoxCollider>()->navigationStatic);
    EXPECT_TRUE(engine.FindPath("Zone")->GetComponent<SphereCollider>()->isTrigger);
    RaycastHit hit;
    // Size 2 with centre y = 1 covers y from 0 to 2, with the front face at z = 4. An unscaled
    // unit box without the offset would end at y = 0.5 and the ray at 1.5 would pass over it, so
    // this hit proves that both fields were applied.
    ASSERT_TRUE(Physics::Raycast({0, 1.5f, 0}, {0, 0, 1}, hit, 100));
    EXPECT_EQ(hit.gameObject(), crate);
    EXPECT_NEAR(hit.distance, 4, 1e-4);
    // Asking for the base type's name must find the derived BoxCollider.
    EXPECT_EQ(crate->GetComponentByType("Collider"), crate->GetComponent<BoxCollider>().get());
}

// Destroys whatever enters its trigger, from inside the callback.
struct Shredder : Component {
    LS_COMPONENT(Shredder)
public:
    int eaten = 0;
    void OnTriggerEnter(Collider& other) override {
        ++eaten;
        // Destroys the whole object, not just its collider, while the world is still delivering
        // contacts. The world must cope with that and must not report the same object again.
        engine().Destroy(other.gameObject());
    }
    static void Describe(Describer<Shredder>&) {}
};

TEST_F(PhysicsFixture, BodiesFollowDeactivationInstantiationAndDestroysFromCallbacks) {
    Box("Ground", {0, -0.5f, 0}, {50, 1, 50});
    GameObject& pit = Box("Pit", {10, 0.5f, 0}, {2, 1, 2});
    pit.GetComponent<BoxCollider>()->isTrigger = true;
    auto shredder = pit.AddComponent<Shredder>();

    GameObject& crate = Box("Crate", {0, 3, 0});
    auto rb = crate.AddComponent<Rigidbody>();
    // Half a second is too short for the crate to land, so it is switched off in mid-fall. That
    // makes the check for an unchanged height meaningful.
    Frames(30);
    float y = crate.transform().position().y;
    crate.SetActive(false);
    Frames(30);
    EXPECT_EQ(crate.transform().position().y, y);  // an inactive body does not move
    // The ray may well hit the ground below; only a hit on the inactive crate is wrong.
    EXPECT_FALSE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, hit_, 100) && hit_.gameObject() == &crate);
    crate.SetActive(true);
    Frames(90);
    EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.05f);

    // A copy simulates on its own; one dropped into the pit is destroyed by the pit's callback.
    Ref<GameObject> copy = engine.Instantiate(crate, {10, 3, 0}, Quat::identity());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->GetComponent<Rigidbody>()->mass, rb->mass);
    Frames(120);
    // The Ref turns false once its object is gone, so this can be tested after the pit's callback
    // has destroyed the copy.
    EXPECT_FALSE(copy);
    EXPECT_EQ(shredder->eaten, 1);
    EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.05f);

    // Removing the body leaves the collider as static geometry.
    engine.Destroy(*rb);
    Frames(2);
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, hit_, 100));
    // With its body removed the crate must still be hit where it came to rest, so the collider has
    // to outlive the Rigidbody.
    EXPECT_EQ(hit_.gameObject(), &crate);
}

TEST_F(PhysicsFixture, AKinematicPartTurnedDynamicTakesAnImpulseGivenTheSameFrame) {
    GameObject& arm = Box("Arm", {0, 5, 0}, {0.2f, 0.6f, 0.2f});
    auto rb = arm.AddComponent<Rigidbody>();
    rb->isKinematic = true;
    rb->AddForce({100, 0, 0}, ForceMode::Impulse);  // ignored while kinematic
    Frames(10);
    EXPECT_NEAR(arm.transform().position().y, 5, 1e-5);
    EXPECT_NEAR(arm.transform().position().x, 0, 1e-5);
    rb->isKinematic = false;
    rb->useGravity = false;
    // The world has not stepped since the body stopped being kinematic, so the impulse must be
    // kept until the switch takes hold. The speed must then be 10, not 110, which shows that the
    // earlier impulse was dropped and not saved up.
    rb->AddForce({10, 0, 0}, ForceMode::Impulse);
    Frames(1);
    EXPECT_NEAR(rb->velocity().x, 10, 1e-3);
    // One frame at 10 m/s covers about 0.167 m.
    EXPECT_GT(arm.transform().position().x, 0.1f);
}

// A character's body parts follow its animation every frame; however the world keeps them, they
// must meet trigger zones and falling bodies, and rays must find each part where it is now.
TEST_F(PhysicsFixture, AnimatedHitBoxesMeetZonesBodiesAndRaysAsTheyMove) {
    GameObject& zone = Box("Zone", {0, 1, 0}, {2, 3, 2});
    zone.GetComponent<BoxCollider>()->isTrigger = true;
    auto zoneLog = zone.AddComponent<Recorder>();
    std::vector<GameObject*> crowd;  // bystanders far off, moving too
    // These add many more moving colliders to the world. At z = 30 they are out of reach of the 10
    // m rays that start at z = -5.
    for (int i = 0; i < 40; ++i) {
        GameObject& o = engine.CreateObject("Bystander");
        o.transform().localPosition = {-40.0f + 2 * i, 1, 30};
        engine.CreateObject("Part", &o.transform()).AddComponent<BoxCollider>()->size = {0.5f, 1.5f, 0.5f};
        crowd.push_back(&o);
    }
    GameObject& man = engine.CreateObject("Man");
    man.transform().localPosition = {-6, 1, 0};
    std::vector<Recorder*> parts;
    // The first entry names std::tuple so that the list has an element type; the other braces
    // convert to it. The head covers y from 1.45 to 1.95 in the world and the torso ends at 1.25,
    // so a ray at 1.7 can meet only the head.
    for (auto [name, y, w] : {std::tuple{"Head", 0.7f, 0.3f}, {"Torso", 0.0f, 1.2f}, {"Legs", -0.6f, 0.4f}}) {
        GameObject& p = engine.CreateObject(name, &man.transform());
        p.transform().localPosition = {0, y, 0};
        p.AddComponent<BoxCollider>()->size = {w, 0.5f, w};
        parts.push_back(p.AddComponent<Recorder>().get());
    }
    Frames(2);
    for (int i = 0; i < 120; ++i) {
        man.transform().localPosition.x += 0.1f;
        for (GameObject* b : crowd) b->transform().localPosition.z += (i % 2 ? 0.05f : -0.05f);
        Frames(1);
        const float x = man.transform().position().x;
        // Triggers are ignored because the zone reaches up to y = 2.5 and its front face at z = -1
        // would stop the ray before the head at z = -0.15.
        ASSERT_TRUE(Physics::Raycast({x, 1.7f, -5}, {0, 0, 1}, hit_, 10, kDefaultRaycastLayers, QueryTriggers::Ignore))
            << i;
        EXPECT_EQ(hit_.gameObject()->name, "Head") << i;
        EXPECT_NEAR(hit_.point.z, -0.15f, 1e-3f) << i;
        // One metre back is where the head was ten frames ago. It is only 0.3 m wide, so a hit
        // here would mean that its collider lags behind.
        EXPECT_FALSE(Physics::Raycast({x - 1, 1.7f, -5}, {0, 0, 1}, 10, kDefaultRaycastLayers, QueryTriggers::Ignore))
            << i;  // where it was a while ago
    }
    for (Recorder* r : parts) {
        EXPECT_EQ(r->triggerEnters, 1);
        EXPECT_EQ(r->triggerExits, 1);
    }
    // Man has no component that gathers contacts, so the zone and the parts simply count one pair
    // for each of the three parts.
    EXPECT_EQ(zoneLog->triggerEnters, 3);
    EXPECT_EQ(zoneLog->triggerExits, 3);

    // A body dropped on the walking man lands on him instead of falling through.
    GameObject& ball = Sphere("Ball", {6.5f, 4, 0}, 0.2f);
    ball.AddComponent<Rigidbody>();
    auto ballLog = ball.AddComponent<Recorder>();
    for (int i = 0; i < 90; ++i) {
        man.transform().localPosition.x += (i % 2 ? 0.01f : -0.01f);
        Frames(1);
    }
    ASSERT_FALSE(ballLog->others.empty());
    EXPECT_TRUE(ballLog->others[0] == "Head" || ballLog->others[0] == "Torso") << ballLog->others[0];
    EXPECT_GT(ball.transform().position().y, 1.0f);
}

TEST_F(PhysicsFixture, CollidersMovedByCodeAndKinematicBodiesPushDynamicOnes) {
    Box("Ground", {0, -0.5f, 0}, {50, 1, 50});
    GameObject& ball = Sphere("Ball", {0, 0.5f, 0}, 0.5f);
    ball.AddComponent<Rigidbody>();
    auto log = ball.AddComponent<Recorder>();
    // A plain collider walked into the ball by code (a player capsule without a body).
    GameObject& pusher = Box("Pusher", {-3, 0.5f, 0}, {1, 1, 1});
    Frames(10);
    for (int i = 0; i < 60; ++i) {
        // The pusher ends at x = 0 with its front face at 0.5. Its face starts 2 m from the ball,
        // so it makes contact after about 40 of the 60 moves and has to shove the ball for the
        // rest.
        pusher.transform().localPosition.x += 0.05f;
        Frames(1);
    }
    EXPECT_GT(ball.transform().position().x, 0.2f);
    // The list also holds the ground, so only this name is counted. Steady pushing must not be
    // reported as a string of new collisions.
    EXPECT_EQ(std::count(log->others.begin(), log->others.end(), "Pusher"), 1);

    // A kinematic body moved with MovePosition.
    GameObject& lift = Box("Lift", {10, -2, 0}, {2, 0.5f, 2});
    auto rb = lift.AddComponent<Rigidbody>();
    rb->isKinematic = true;
    GameObject& crate = Box("Crate", {10, 1, 0}, {0.5f, 0.5f, 0.5f});
    crate.AddComponent<Rigidbody>();
    Frames(5);
    for (int i = 0; i < 90; ++i) {
        // The target is an absolute position for each frame, ending at -2 + 89 * 0.05 = 2.45. The
        // lift rises through the static ground and has to pick up the crate, which would otherwise
        // rest at y = 0.25, below it.
        rb->MovePosition({10, -2 + i * 0.05f, 0});
        Frames(1);
    }
    EXPECT_NEAR(lift.transform().position().y, -2 + 89 * 0.05f, 1e-4);
    EXPECT_GT(crate.transform().position().y, lift.transform().position().y);
}

TEST_F(PhysicsFixture, ABodyCarriesTheCollidersOfItsChildrenAndReportsThePartHit) {
    Box("Ground", {0, -0.5f, 0}, {50, 1, 50});
    // A cart: a body on the root, its solid shape in two child boxes, a trigger child riding along.
    GameObject& cart = engine.CreateObject("Cart");
    cart.transform().localPosition = {0, 3, 0};
    auto rb = cart.AddComponent<Rigidbody>();
    auto log = cart.AddComponent<Recorder>();
    GameObject& left = Box("Left", {}, {1, 1, 1});
    // With false the box keeps its local values, so the position set next is an offset from the
    // cart. No frame runs in between, so the box is never simulated apart from the cart.
    left.transform().SetParent(&cart.transform(), false);
    left.transform().localPosition = {-1, 0, 0};
    GameObject& right = Box("Right", {}, {1, 1, 1});
    right.transform().SetParent(&cart.transform(), false);
    right.transform().localPosition = {1, 0, 0};
    GameObject& sensor = Sphere("Sensor", {}, 0.3f);
    sensor.transform().SetParent(&cart.transform(), false);
    sensor.GetComponent<SphereCollider>()->isTrigger = true;
    Frames(120);
    // Rests on its two boxes (centres 0.5 above the ground), level.
    EXPECT_NEAR(cart.transform().position().y, 0.5f, 0.05f);
    EXPECT_NEAR(left.transform().position().y, 0.5f, 0.05f);
    EXPECT_NEAR(right.transform().position().y, 0.5f, 0.05f);
    // At least one, not exactly one, since both boxes can touch the ground.
    EXPECT_GE(log->collisionEnters, 1);  // told on the body's object
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({1, 5, 0}, {0, -1, 0}, hit, 10, kAllLayers, QueryTriggers::Ignore));
    // The hit names the child that was struck, while its rigidbody is the one on the cart. Code
    // that handles hits can rely on having both.
    EXPECT_EQ(hit.gameObject(), &right);
    EXPECT_EQ(hit.rigidbody().get(), rb.get());
    EXPECT_EQ(right.GetComponent<BoxCollider>()->attachedRigidbody().get(), rb.get());

    // Turning kinematic hands the children back to their own transforms; removing a part keeps the rest.
    right.SetActive(false);
    Frames(60);
    // From y = 5 the ray ends at 0.6. That is far enough to meet the right box's top at y = 1 but
    // too short to reach the ground, so a miss means that the box is gone.
    EXPECT_FALSE(Physics::Raycast({1, 5, 0}, {0, -1, 0}, hit, 4.4f, kAllLayers, QueryTriggers::Ignore));
    EXPECT_NEAR(cart.transform().position().y, 0.5f, 0.05f);  // balanced on the left box alone
    rb->isKinematic = true;
    Frames(1);
    cart.transform().localPosition = {20, 5, 0};
    // Clears any tilt left by the simulation, so that the left box sits exactly at (19, 5, 0) with
    // its top at 5.5.
    cart.transform().localRotation = Quat::identity();
    Frames(1);
    ASSERT_TRUE(Physics::Raycast({19, 10, 0}, {0, -1, 0}, hit, 10, kAllLayers, QueryTriggers::Ignore));
    EXPECT_EQ(hit.gameObject(), &left);
    EXPECT_NEAR(hit.point.y, 5.5f, 1e-3);
}

}  // namespace

namespace {

// A body whose collider is removed takes the next collider of its object and keeps falling onto it.
TEST_F(PhysicsFixture, ABodyThatLosesItsColliderTakesTheNextOne) {
    Box("Ground", {0, -0.5f, 0}, {50, 1, 50});
    GameObject& crate = Box("Crate", {0, 3, 0}, {1, 1, 1});
    auto second = crate.AddComponent<SphereCollider>();
    second->radius = 0.25f;
    crate.AddComponent<Rigidbody>();
    // Lets the body run with both colliders present before the box is taken away in mid-fall.
    Frames(5);
    engine.Destroy(*crate.GetComponent<BoxCollider>());
    Frames(150);
    // Resting on the sphere now: its centre a quarter metre above the ground.
    EXPECT_NEAR(crate.transform().position().y, 0.25f, 0.05f);
}

}  // namespace
