// What the scene pass draws, without a GPU: greybox colliders, mesh renderers, the sun, the scene's
// render settings, and the generated meshes' winding.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/EngineInternal.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Meshes.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderSetup.h"
#include "platform/render/SceneDraw.h"

using namespace engine;
using namespace physics;
using render::DrawItem;
using render::MeshKind;

namespace {

void ExpectNear(Vec3 a, Vec3 b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

float MaxSize(Vec3 v) { return std::max({std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}); }

// Each test gets a fresh Engine with physics and the null renderer installed, so objects from one
// test cannot appear in another's draw list. Tests build objects in e and then call Collect().
class SceneDrawTest : public ::testing::Test {
protected:
    SceneDrawTest() {
        physics::Install(e);
        render::InstallNullRenderer(e);
    }
    // Gathers the scene as it stands now, so a test calls it again after each change. The items
    // are returned, while the sun is left in the member and holds the result of the latest call
    // only. Without an argument the palette is the default one, which has no scene rules.
    std::vector<DrawItem> Collect(const render::GreyboxPalette& palette = {}) {
        render::SceneDraw d;
        render::CollectScene(e, d, palette);
        sun = d.sun;
        return d.items;
    }
    Engine e;
    render::Sun sun;
};

// The colours are the scene's: rules by tag, name part and ancestor tag, then size.
TEST_F(SceneDrawTest, GreyboxColourFollowsTheScenesRules) {
    // The same numbers as in the JSON below, where colours have three components; the alpha of 1
    // is what reading them is expected to fill in. A colour changed in one place must be changed
    // in the other.
    const Color figure{0.8f, 0.3f, 0.2f, 1}, ground{0.4f, 0.5f, 0.3f, 1}, big{0.6f, 0.5f, 0.4f, 1},
        other{0.6f, 0.6f, 0.6f, 1};
    json settings = json::parse(R"({ "render": { "greybox": {
        "rules": [ { "tags": ["Flesh", "Head"], "color": [0.8, 0.3, 0.2] },
                   { "tags": ["Dirt"], "names": ["Ground"], "color": [0.4, 0.5, 0.3] },
                   { "parentTags": ["Enemy"], "color": [0.8, 0.3, 0.2] } ],
        "largeStatic": [0.6, 0.5, 0.4], "other": [0.6, 0.6, 0.6] } } })");
    render::GreyboxPalette palette = render::RenderSettings::FromScene(settings).greybox;
    struct Case {
        const char* tag;
        const char* name;
        const char* parentTag;
        Vec3 size;
        Color want;
    };
    // The cases also fix the precedence: the 800 m Dirt box and the 10 m BigGround are both over
    // the size limit of 8, yet take the ground colour because a rule matches before size is looked
    // at. Only Wall, 20 long and matched by no rule, falls through to the large colour, and Crate
    // to the last one.
    const Case cases[] = {
        {"Flesh", "Body", nullptr, {1, 1, 1}, figure},     {"Head", "Head", nullptr, {1, 1, 1}, figure},
        {"Dirt", "Level", nullptr, {800, 1, 800}, ground}, {"Untagged", "BigGround", nullptr, {10, 1, 10}, ground},
        {"Untagged", "Arm", "Enemy", {1, 1, 1}, figure},   {"Untagged", "Wall", nullptr, {20, 4, 1}, big},
        {"Untagged", "Crate", nullptr, {1, 1, 1}, other},
    };
    for (const Case& c : cases) {
        // Removes the previous case's objects; otherwise their colliders would be collected as
        // well and the count of one below would fail.
        engine::EngineInternal::Clear(e);
        Transform* parent = nullptr;
        // The parent has no collider, so it adds no item of its own and serves only to carry the
        // tag that the rule looks for among ancestors.
        if (c.parentTag) {
            GameObject& p = e.CreateObject("Figure");
            p.tag = c.parentTag;
            parent = &p.transform();
        }
        GameObject& o = e.CreateObject(c.name, parent);
        o.tag = c.tag;
        o.AddComponent<BoxCollider>()->size = c.size;
        auto items = Collect(palette);
        ASSERT_EQ(items.size(), 1u) << c.name;
        EXPECT_EQ(items[0].color, c.want) << c.tag << " " << c.name;
        // Without the scene's rules no tag or name means anything to the renderer.
        items = Collect();
        // With the default palette only the largest side counts: the Dirt box at 800 gets
        // largeStatic, while the Flesh box at 1 gets other, just as the crate does.
        EXPECT_EQ(items[0].color,
                  MaxSize(c.size) > 8 ? render::GreyboxPalette{}.largeStatic : render::GreyboxPalette{}.other);
    }
    // Here tags is a bare string instead of an array. The error has to name the rule by its index,
    // so that whoever edits the scene can find it.
    LogCapture log;
    render::RenderSettings::FromScene(
        json::parse(R"({ "render": { "greybox": { "rules": [ { "tags": "Flesh", "color": [1, 0, 0] } ] } } })"));
    EXPECT_TRUE(log.HasSubstring(LogLevel::Error, "greybox.rules[0].tags\" should be an array of strings"));
}

TEST_F(SceneDrawTest, PlayerTriggersDisabledAndInactiveCollidersAreNotDrawn) {
    GameObject& player = e.CreateObject("Player");
    player.tag = "Player";
    player.AddComponent<CapsuleCollider>();
    // The arm has no Player tag itself; it is left out because its parent has one, so the check
    // has to look up the hierarchy.
    GameObject& arm = e.CreateObject("Arm", &player.transform());
    arm.AddComponent<BoxCollider>();
    e.CreateObject("Trigger").AddComponent<BoxCollider>()->isTrigger = true;
    e.CreateObject("Off").AddComponent<BoxCollider>()->enabled = false;
    GameObject& hidden = e.CreateObject("Hidden");
    hidden.AddComponent<SphereCollider>();
    hidden.SetActive(false);
    EXPECT_TRUE(Collect().empty());
    // An ordinary collider in the same scene is drawn, which shows that the empty list above came
    // from the exclusions and not from a collection that finds nothing.
    e.CreateObject("Crate").AddComponent<BoxCollider>();
    EXPECT_EQ(Collect().size(), 1u);
}

TEST_F(SceneDrawTest, GreyboxShapesSitWhereTheCollidersAre) {
    GameObject& box = e.CreateObject("Box");
    box.transform().SetPosition({1, 2, 3});
    box.transform().SetRotation(Quat::Euler(0, 90, 0));
    box.transform().localScale = {2, 1, 1};
    auto bc = box.AddComponent<BoxCollider>();
    // In the object's space the collider's + corner is the centre plus half the size: (0.5 + 0.5,
    // 0 + 1, 0 + 1.5) = (1, 1, 1.5). That is the point given to TransformPoint below, while the
    // drawn mesh is a unit box whose same corner is (0.5, 0.5, 0.5).
    bc->size = {1, 2, 3};
    bc->center = {0.5f, 0, 0};
    GameObject& cap = e.CreateObject("Capsule");
    auto cc = cap.AddComponent<CapsuleCollider>();
    cc->direction = 0;
    cc->radius = 0.5f;
    cc->height = 3;
    auto items = Collect();
    ASSERT_EQ(items.size(), 2u);
    // The box's far corner: centre and size scaled by the object, then rotated and moved.
    ExpectNear(items[0].model.MultiplyPoint({0.5f, 0.5f, 0.5f}), box.transform().TransformPoint({1, 1, 1.5f}));
    // The capsule mesh runs along y; on this collider it lies along x, 3 diameters long.
    EXPECT_EQ(items[1].mesh.kind, MeshKind::Capsule);
    // Height over diameter is 3 / (2 * 0.5) = 3, and the key is ten times that. The proportions
    // are part of the mesh's identity because stretching one capsule to every length would distort
    // its round ends.
    EXPECT_EQ(items[1].mesh.key, 30u);
    Vec3 axis = items[1].model.MultiplyVector({0, 1, 0});
    // The capsule is the same from both ends, so the axis may point along +x or -x.
    EXPECT_NEAR(std::fabs(axis.x), 1, 1e-3f);
    EXPECT_NEAR(axis.y, 0, 1e-3f);
}

TEST_F(SceneDrawTest, MeshRendererReplacesTheGreyboxAndLightSetsTheSun) {
    GameObject& o = e.CreateObject("Rock");
    // The collider shares its object with the renderer below. Drawing both would give two items,
    // so the count of one proves that the greybox gave way.
    o.AddComponent<BoxCollider>();
    auto mr = o.AddComponent<render::MeshRenderer>();
    mr->primitive = render::PrimitiveType::Sphere;
    mr->color = {0.1f, 0.2f, 0.3f, 1};
    GameObject& empty = e.CreateObject("EmptyMesh");
    empty.AddComponent<render::MeshRenderer>()->primitive = render::PrimitiveType::Mesh;  // no indices: nothing
    GameObject& sunObj = e.CreateObject("Sun");
    // A light shines along its object's forward axis: pitching +z by 90 degrees gives the (0, -1,
    // 0) expected below.
    sunObj.transform().SetRotation(Quat::Euler(90, 0, 0));  // shining straight down
    sunObj.AddComponent<render::Light>()->intensity = 0.5f;
    auto items = Collect();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].mesh.kind, MeshKind::Sphere);
    EXPECT_EQ(items[0].color, (Color{0.1f, 0.2f, 0.3f, 1}));
    ExpectNear(sun.direction, {0, -1, 0});
    EXPECT_FLOAT_EQ(sun.intensity, 0.5f);
}

TEST_F(SceneDrawTest, EditedMeshGetsANewKey) {
    GameObject& o = e.CreateObject("Shard");
    auto mr = o.AddComponent<render::MeshRenderer>();
    mr->primitive = render::PrimitiveType::Mesh;
    mr->SetMesh({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}}, {0, 1, 2});
    auto first = Collect().at(0).mesh;
    // Only one coordinate differs, and the vertex and index counts stay the same, so a key made
    // from counts alone would not change and a cached mesh would go on being drawn in its old
    // shape.
    mr->SetMesh({{0, 0, 0}, {0, 2, 0}, {1, 0, 0}}, {0, 1, 2});
    EXPECT_NE(Collect().at(0).mesh.key, first.key);
    // The copy needs a key of its own although its data is equal: a later edit to either object
    // must not touch the mesh of the other.
    auto copy = e.Instantiate(o);
    EXPECT_NE(copy->GetComponent<render::MeshRenderer>()->meshKey(), mr->meshKey());
}

TEST(RenderSettings, DefaultsValuesAndBadKeys) {
    render::RenderSettings def;
    // A null document stands for a scene with no settings at all and yields the defaults.
    auto none = render::RenderSettings::FromScene(nullptr);
    EXPECT_EQ(none.skyColor, def.skyColor);
    EXPECT_TRUE(none.fog);

    auto read = render::RenderSettings::FromScene(
        json::parse(R"({"render": {"skyColor": [0.1, 0.2, 0.3], "fogStart": 5, "fogEnd": 50, "fog": false}})"));
    // A colour of three numbers is read as opaque, with an alpha of 1.
    EXPECT_EQ(read.skyColor, (Color{0.1f, 0.2f, 0.3f, 1}));
    EXPECT_FLOAT_EQ(read.fogStart, 5);
    EXPECT_FLOAT_EQ(read.fogEnd, 50);
    EXPECT_FALSE(read.fog);

    LogCapture log;
    auto bad = render::RenderSettings::FromScene(
        json::parse(R"({"render": {"ambient": "dark", "fogStart": "near", "fogEnd": [1]}})"));
    EXPECT_EQ(bad.ambient, def.ambient);
    EXPECT_FLOAT_EQ(bad.fogStart, def.fogStart);
    // One error for each bad value: a string for the colour, a string for a number and an array
    // for a number. A bad key falls back to its own default and does not stop the reading of the
    // others.
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 3);
    EXPECT_TRUE(log.HasSubstring(LogLevel::Error, "\"ambient\" should be"));

    // The capture keeps adding up, so it is cleared before each step whose messages are checked;
    // otherwise an earlier error could satisfy the check.
    log.Clear();
    auto inverted = render::RenderSettings::FromScene(json::parse(R"({"render": {"fogStart": 100, "fogEnd": 10}})"));
    // A fog that ends before it starts has no usable range, so it is switched off and reported
    // instead of having its ends swapped.
    EXPECT_FALSE(inverted.fog);
    EXPECT_TRUE(log.HasSubstring(LogLevel::Error, "fogEnd"));
    log.Clear();
    EXPECT_FLOAT_EQ(render::RenderSettings::FromScene(json::parse(R"({"render": {"clouds": 0.3}})")).clouds, 0.3f);
    // A value out of range is replaced by the default, not clamped to the nearest limit, and the
    // message quotes the rejected number.
    EXPECT_FLOAT_EQ(render::RenderSettings::FromScene(json::parse(R"({"render": {"clouds": 7}})")).clouds, def.clouds);
    EXPECT_TRUE(log.HasSubstring(LogLevel::Error, "clouds (7"));
    log.Clear();
    // When the whole block is not an object there is a single error, not one for each setting that
    // could not be read.
    render::RenderSettings::FromScene(json::parse(R"({"render": 3})"));
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 1);
    log.Clear();
    EXPECT_EQ(render::RenderSettings::FromScene(json::parse(R"({"render": {"timeOfDay": "evening"}})")).timeOfDay,
              "evening");
    // Both entries are raw JSON text pasted into the document: the first keeps its quotes and is a
    // string that names no known time of day, the second is a number. Each must fall back to "day"
    // and log one error, which makes the two counted after the loop.
    for (const char* bad : {R"("dusk")", "2"}) {
        SCOPED_TRACE(bad);
        auto s =
            render::RenderSettings::FromScene(json::parse(std::string(R"({"render": {"timeOfDay": )") + bad + "}}"));
        EXPECT_EQ(s.timeOfDay, "day");
    }
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 2);
    EXPECT_FLOAT_EQ(render::RenderSettings::FromScene(json::parse(R"({"render": {"haze": 2}})")).haze, def.haze);
}

// A time of day is a whole look of its own whatever the scene's colours; "day" is the scene's.
TEST(RenderSettings, TimesOfDayReplaceTheLookAndDayKeepsTheScenes) {
    auto scene = render::RenderSettings::FromScene(
        json::parse(R"({"render": {"skyColor": [0.1, 0.2, 0.9], "fogStart": 100, "fogEnd": 600}})"));
    auto day = render::AtTimeOfDay(scene, "day");
    EXPECT_EQ(day.skyColor, scene.skyColor);
    // A negative elevation marks that no sun height was chosen, which is why the evening look is
    // checked for being above zero as well as below 20.
    EXPECT_LT(day.sunElevation, 0) << "the scene's own sun";
    auto evening = render::AtTimeOfDay(scene, "evening");
    EXPECT_NE(evening.skyColor, scene.skyColor);
    EXPECT_GT(evening.horizonColor.r, evening.horizonColor.b) << "warm at the horizon";
    EXPECT_GT(evening.sunElevation, 0);
    EXPECT_LT(evening.sunElevation, 20) << "low";
    auto overcast = render::AtTimeOfDay(scene, "overcast");
    EXPECT_LT(overcast.sunIntensity, 0.5f);
    EXPECT_FLOAT_EQ(overcast.clouds, 1);
    EXPECT_LT(overcast.fogStart, scene.fogStart) << "the distance closes in";
    EXPECT_GT(overcast.fogEnd, overcast.fogStart);
}

// Every triangle of every primitive turns outward (its edges' cross product agrees with its
// normals): the renderer culls by winding, so a flipped face would vanish.
TEST(Meshes, PrimitivesAreWoundOutward) {
    const std::pair<const char*, render::MeshData> meshes[] = {
        {"box", render::MakeBox()},          {"sphere", render::MakeSphere()}, {"cylinder", render::MakeCylinder()},
        {"capsule", render::MakeCapsule(3)}, {"plane", render::MakePlane()},   {"quad", render::MakeQuad()}};
    for (const auto& [name, m] : meshes) {
        ASSERT_FALSE(m.indices.empty()) << name;
        ASSERT_EQ(m.indices.size() % 3, 0u) << name;
        // A vertex is six floats, the position followed by the normal, so vertex i starts at i * 6
        // and its normal at i * 6 + 3.
        auto pos = [&](std::uint32_t i) {
            return Vec3{m.vertices[i * 6], m.vertices[i * 6 + 1], m.vertices[i * 6 + 2]};
        };
        auto nrm = [&](std::uint32_t i) {
            return Vec3{m.vertices[i * 6 + 3], m.vertices[i * 6 + 4], m.vertices[i * 6 + 5]};
        };
        int wrong = 0;
        for (std::size_t t = 0; t < m.indices.size(); t += 3) {
            std::uint32_t a = m.indices[t], b = m.indices[t + 1], c = m.indices[t + 2];
            Vec3 cross = Vec3::Cross(pos(b) - pos(a), pos(c) - pos(a));
            // The limit applies to the squared length, so it skips triangles whose cross product
            // is shorter than 1e-6. They have no reliable direction to compare.
            if (cross.sqrMagnitude() < 1e-12f) continue;  // degenerate pole triangles
            // On curved shapes the three corner normals differ, so their sum is used as the
            // direction of the whole face. A result of exactly zero counts as wrong too, since
            // such a normal says nothing about which side is out.
            if (Vec3::Dot(cross, nrm(a) + nrm(b) + nrm(c)) <= 0) ++wrong;
        }
        EXPECT_EQ(wrong, 0) << name;
    }
    // The quad faces a camera looking down +z.
    render::MeshData q = render::MakeQuad();
    // Index 5 is the z of the first vertex's normal; -1 points back toward the camera.
    EXPECT_FLOAT_EQ(q.vertices[5], -1);
}

TEST(Meshes, FlatMeshRefusesBadData) {
    render::MeshData m;
    std::string err;
    EXPECT_TRUE(render::MakeFlatMesh({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}}, {0, 1, 2}, m, err));
    EXPECT_EQ(m.vertexCount(), 3u);
    EXPECT_FLOAT_EQ(m.vertices[5], -1);  // (0,1,0) x (1,0,0) = -z
    // The failures below each break one rule: an index past the single vertex, an index count that
    // is not a multiple of three, a negative index, and a position that is not a number.
    EXPECT_FALSE(render::MakeFlatMesh({{0, 0, 0}}, {0, 1, 2}, m, err));
    EXPECT_NE(err.find("outside"), std::string::npos);
    EXPECT_FALSE(render::MakeFlatMesh({{0, 0, 0}, {0, 1, 0}}, {0, 1}, m, err));
    EXPECT_FALSE(render::MakeFlatMesh({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}}, {0, 1, -1}, m, err));
    EXPECT_FALSE(render::MakeFlatMesh({{0, NAN, 0}, {0, 1, 0}, {1, 0, 0}}, {0, 1, 2}, m, err));
}

}  // namespace

TEST(Meshes, MergedStillMeshesKeepEveryTriangleWhereAndInTheColourItWasDrawn) {
    // Two roofs (a ridge of two faces) and a street mark, placed, turned, scaled and one mirrored.
    const std::vector<Vec3> ridge{{-1, 0, -1}, {1, 0, -1}, {0, 0.6f, -1}, {-1, 0, 1}, {1, 0, 1}, {0, 0.6f, 1}};
    const std::vector<int> ridgeFaces{0, 2, 3, 3, 2, 5, 1, 4, 2, 2, 4, 5};
    const std::vector<Vec3> mark{{0, 0, 0}, {0.2f, 0, 0}, {0.2f, 0, 2}, {0, 0, 2}};
    const std::vector<int> markFaces{0, 2, 1, 0, 3, 2};
    DrawItem a, b, c;
    // Items only point at their positions and indices, so the vectors must outlive them. Two roofs
    // share one set of data and differ by matrix and colour alone, which the merge has to keep
    // apart.
    a.positions = b.positions = &ridge;
    a.indices = b.indices = &ridgeFaces;
    c.positions = &mark;
    c.indices = &markFaces;
    a.model = Mat4::TRS({10, 5, -4}, Quat::Euler(0, 30, 0), {3, 2, 4});
    // One negative scale factor turns the shape inside out, so its placed triangles wind the other
    // way round.
    b.model = Mat4::TRS({-20, 4, 8}, Quat::Euler(0, -90, 0), {-2, 1.5f, 3});  // mirrored
    c.model = Mat4::TRS({0, 0.01f, 0}, Quat::identity(), {1, 1, 1});
    a.color = {0.7f, 0.25f, 0.2f, 1};
    b.color = {0.4f, 0.4f, 0.45f, 1};
    c.color = {0.95f, 0.95f, 0.9f, 1};
    render::MeshData merged;
    std::string error;
    ASSERT_TRUE(render::MergeFlatItems({&a, &b, &c}, merged, error)) << error;
    // Two roofs of 12 indices and a mark of 6 make 30: nothing may be dropped or joined. Colours
    // take four floats a vertex.
    ASSERT_EQ(merged.indices.size(), ridgeFaces.size() * 2 + markFaces.size());
    ASSERT_EQ(merged.colors.size(), merged.vertexCount() * 4);
    // Triangle by triangle, in the members' order: the corners where each member's matrix put them,
    // the member's colour on each, and a face normal square to the placed face.
    std::size_t t = 0;
    // t runs on through the merged list while i starts again for each member, so the comparison
    // also fixes the order in which members are laid down.
    for (const DrawItem* d : {&a, &b, &c}) {
        for (std::size_t i = 0; i < d->indices->size(); i += 3, t += 3) {
            Vec3 p[3];
            for (int k = 0; k < 3; ++k) {
                const std::uint32_t v = merged.indices[t + static_cast<std::size_t>(k)];
                p[k] = {merged.vertices[v * 6], merged.vertices[v * 6 + 1], merged.vertices[v * 6 + 2]};
                ExpectNear(p[k],
                           d->model.MultiplyPoint((*d->positions)[static_cast<std::size_t>((*d->indices)[i + k])]));
                EXPECT_FLOAT_EQ(merged.colors[v * 4], d->color.r);
                EXPECT_FLOAT_EQ(merged.colors[v * 4 + 1], d->color.g);
                EXPECT_FLOAT_EQ(merged.colors[v * 4 + 2], d->color.b);
                EXPECT_FLOAT_EQ(merged.colors[v * 4 + 3], 1.0f) << "open to the sky, as an unmerged mesh reads";
                const Vec3 n{merged.vertices[v * 6 + 3], merged.vertices[v * 6 + 4], merged.vertices[v * 6 + 5]};
                EXPECT_NEAR(n.magnitude(), 1.0f, 1e-4f);
            }
            // The normal is worked out again from the placed corners, because under uneven scaling
            // a normal turned by the plain matrix would no longer be square to its face. The
            // absolute value accepts either side, so this checks the tilt and not which way the
            // normal points.
            const Vec3 face = Vec3::Cross(p[1] - p[0], p[2] - p[0]).normalized();
            const std::uint32_t v = merged.indices[t];
            EXPECT_NEAR(std::fabs(Vec3::Dot(face, {merged.vertices[v * 6 + 3], merged.vertices[v * 6 + 4],
                                                   merged.vertices[v * 6 + 5]})),
                        1.0f, 1e-4f);
        }
    }

    // A member whose data cannot make a mesh fails the merge (its group is then drawn one by one).
    const std::vector<int> broken{0, 1, 9};
    // The mark has four points, so index 9 lies past its end. The roof beside it is sound, which
    // shows that one bad member fails the whole merge.
    DrawItem bad = c;
    bad.indices = &broken;
    EXPECT_FALSE(render::MergeFlatItems({&a, &bad}, merged, error));
    EXPECT_NE(error.find("outside"), std::string::npos);
    // An item with no positions or indices set must be refused with a false result, not merged as
    // an empty mesh.
    DrawItem empty;
    EXPECT_FALSE(render::MergeFlatItems({&empty}, merged, error));
}
