// The built-in models and the figure dressed from them: shapes that are closed are wound outward
// (the renderer culls back faces, so an inside-out part would vanish), and a figure's looks follow
// from its role, build and seed.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <set>

#include "platform/engine/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/render/Culling.h"
#include "platform/render/Figure.h"
#include "platform/render/GrassField.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Models.h"
#include "platform/render/RenderSetup.h"
#include "platform/render/Sway.h"

using namespace engine;

namespace {

using Key = std::array<long, 3>;
Key KeyOf(const render::MeshData& m, std::uint32_t i) {
    return {std::lround(m.vertices[i * 6] * 1e4f), std::lround(m.vertices[i * 6 + 1] * 1e4f),
            std::lround(m.vertices[i * 6 + 2] * 1e4f)};
}
Vec3 Pos(const render::MeshData& m, std::uint32_t i) {
    return {m.vertices[i * 6], m.vertices[i * 6 + 1], m.vertices[i * 6 + 2]};
}

// Pieces of the mesh that touch (share a point), each with its signed volume and whether it is
// closed (every edge between two faces).
struct Piece {
    double volume = 0;
    bool closed = true;
};
// Welds vertices into points by KeyOf, joins the points of each triangle in a union-find, then
// adds up volume and counts edges per root. The order matters: roots are final only after the
// whole triangle loop, so volumes and edges are gathered in a second pass.
std::vector<Piece> Pieces(const render::MeshData& m) {
    std::map<Key, int> point;
    std::vector<int> parent;
    // Follows parents up to the root, the one entry that is its own parent.
    auto find = [&](int x) {
        while (parent[static_cast<std::size_t>(x)] != x) x = parent[static_cast<std::size_t>(x)];
        return x;
    };
    auto id = [&](std::uint32_t v) {
        // The next free number is the current size of parent, so a new point is stored at its own
        // index and starts as its own root; a known point keeps its first number.
        auto [it, fresh] = point.emplace(KeyOf(m, v), static_cast<int>(parent.size()));
        if (fresh) parent.push_back(it->second);
        return it->second;
    };
    std::vector<std::array<int, 3>> tris;
    for (std::size_t t = 0; t + 2 < m.indices.size(); t += 3) {
        std::array<int, 3> p{id(m.indices[t]), id(m.indices[t + 1]), id(m.indices[t + 2])};
        // A collapsed triangle has no volume but would spoil the edge count: corners 4, 4, 7 would
        // add edge 4-7 twice more and make a whole ball look open.
        if (p[0] == p[1] || p[1] == p[2] || p[0] == p[2]) continue;  // the point at a pole
        tris.push_back(p);
        // Hangs the roots of the second and third corners under the first's. If they already share
        // a root, this assigns the root to itself and changes nothing.
        parent[static_cast<std::size_t>(find(p[1]))] = find(p[0]);
        parent[static_cast<std::size_t>(find(p[2]))] = find(p[0]);
    }
    std::vector<Vec3> where(parent.size());
    for (std::uint32_t v = 0; v < m.vertexCount(); ++v) where[static_cast<std::size_t>(id(v))] = Pos(m, v);
    std::map<int, Piece> pieces;
    std::map<std::pair<int, int>, int> edges;
    for (const auto& p : tris) {
        Vec3 a = where[static_cast<std::size_t>(p[0])], b = where[static_cast<std::size_t>(p[1])],
             c = where[static_cast<std::size_t>(p[2])];
        // Signed volume of the tetrahedron from the origin to the triangle. Corners (1,0,0),
        // (0,1,0), (0,0,1) give +1/6, and swapping two of them gives -1/6. Over a closed piece the
        // sum is its volume wherever the origin lies, positive when wound outward.
        pieces[find(p[0])].volume += Vec3::Dot(a, Vec3::Cross(b, c)) / 6.0;
        // Neighbouring triangles run along a shared edge in opposite directions; putting the
        // smaller number first gives both the same key.
        for (int k = 0; k < 3; ++k)
            ++edges[std::minmax(p[static_cast<std::size_t>(k)], p[static_cast<std::size_t>((k + 1) % 3)])];
    }
    // A count of 1 is a rim, and 3 or more means surfaces meeting along one edge; either marks the
    // piece open. Both ends of an edge have the same root, so looking up one end is enough.
    for (const auto& [e, n] : edges)
        if (n != 2) pieces[find(e.first)].closed = false;
    std::vector<Piece> out;
    for (const auto& [root, piece] : pieces) out.push_back(piece);
    return out;
}

}  // namespace

TEST(Models, EveryModelIsWholeAndItsClosedPartsFaceOutward) {
    std::set<std::uint64_t> keys;
    for (std::string_view name : render::ModelNames()) {
        SCOPED_TRACE(std::string(name));
        render::MeshData m;
        ASSERT_TRUE(render::MakeModel(name, m));
        ASSERT_FALSE(m.indices.empty());
        ASSERT_EQ(m.colors.size(), m.vertexCount() * 4) << "a colour for every vertex";
        // Comes before Pieces and Pos, which index the vertex array without a check of their own.
        for (std::uint32_t i : m.indices) ASSERT_LT(i, m.vertexCount());
        for (std::size_t v = 0; v < m.vertexCount(); ++v) {
            Vec3 n{m.vertices[v * 6 + 3], m.vertices[v * 6 + 4], m.vertices[v * 6 + 5]};
            ASSERT_NEAR(n.magnitude(), 1.0f, 1e-3f);
            ASSERT_TRUE(std::isfinite(Pos(m, static_cast<std::uint32_t>(v)).sqrMagnitude()));
        }
        // Open shells (a helmet, a hat's brim over the head, blades of grass) are seen from outside
        // only; every closed part must enclose its volume.
        const bool bodyPart = name.substr(0, 7) == "person.";
        // The sign is tested on closed pieces alone, since the sum for an open one shifts with the
        // position of the origin.
        for (const Piece& p : Pieces(m)) {
            if (p.closed) {
                EXPECT_GT(p.volume, 0) << "a closed part is wound inside out";
            } else {
                EXPECT_FALSE(bodyPart) << "a body part with a hole in it";
            }
        }
        // insert reports false in its second value when the key is already in the set.
        EXPECT_TRUE(keys.insert(render::ModelKey(name)).second) << "two models share a key";
    }
    render::MeshData m;
    // An unknown name is refused and the mesh passed in stays empty.
    EXPECT_FALSE(render::MakeModel("person.tail", m));
    EXPECT_TRUE(m.indices.empty());
}

TEST(Models, CoarseBuildsKeepTheShapeWithFarFewerTriangles) {
    std::size_t full = 0, coarse = 0;
    for (std::string_view name : render::ModelNames()) {
        SCOPED_TRACE(std::string(name));
        render::MeshData f, c;
        ASSERT_TRUE(render::MakeModel(name, f));
        ASSERT_TRUE(render::MakeModel(name, c, render::ModelDetail::Coarse));
        // Index counts stand in for triangle counts: both sums are three times as large, so the
        // comparison at the end is unaffected.
        full += f.indices.size();
        coarse += c.indices.size();
        EXPECT_LE(c.indices.size(), f.indices.size());
        const bool bodyPart = name.substr(0, 7) == "person.";
        // A coarse build may succeed and yet hold nothing, which is allowed for anything but a
        // person's part. There is no box to compare then, so the rest is skipped.
        if (c.indices.empty()) {
            EXPECT_FALSE(bodyPart) << "a person seen small lost a part";
            continue;
        }
        ASSERT_EQ(c.colors.size(), c.vertexCount() * 4);
        for (std::uint32_t i : c.indices) ASSERT_LT(i, c.vertexCount());
        for (const Piece& p : Pieces(c)) {
            if (p.closed) {
                EXPECT_GT(p.volume, 0) << "a closed part is wound inside out";
            }
        }
        // No larger than the whole build (but for where the facets fall); a person's part and a tree fill the same box
        // within a few centimetres (fewer facets cut the round a little inside). Gear may lose what is thin however
        // long (a barrel, a strap): under a pixel across where the coarse build is drawn.
        render::Bounds bf = render::Bounds::Of(f.vertices, 6), bc = render::Bounds::Of(c.vertices, 6);
        // The allowance grows with the part: a largest half-size of 0.5 gives 0.04 + 0.06 = 0.10.
        const float slack = 0.04f + 0.12f * std::max({bf.extents.x, bf.extents.y, bf.extents.z});
        // The lamp post and the quay crane are treated like gear: they must not outgrow the full
        // build, but may come out smaller.
        const bool wholeShape = name.substr(0, 5) != "gear." && name != "lamp.post" && name != "crane.quay";
        for (int a = 0; a < 3; ++a) {
            // Centre plus extent is the box's upper face and centre minus extent the lower, so
            // both sides are held separately; comparing sizes alone would miss a part that had
            // shifted.
            EXPECT_LE(bc.centre[a] + bc.extents[a], bf.centre[a] + bf.extents[a] + 0.005f) << "axis " << a;
            EXPECT_GE(bc.centre[a] - bc.extents[a], bf.centre[a] - bf.extents[a] - 0.005f) << "axis " << a;
            if (wholeShape) {
                EXPECT_NEAR(bc.extents[a], bf.extents[a], slack) << "axis " << a;
            }
        }
    }
    EXPECT_LT(coarse * 2, full) << "the coarse builds should cost well under half of the whole ones";
}

TEST(Models, AHandHasAThumbAndFourFingersUpCloseAndAPalmFromAfar) {
    render::MeshData near, far;
    ASSERT_TRUE(render::MakeModel("person.hand", near));
    ASSERT_TRUE(render::MakeModel("person.hand", far, render::ModelDetail::Coarse));
    // Palm, four fingers and a thumb, each closed (a digit's joints may touch and count as one).
    std::vector<Piece> pieces = Pieces(near);
    // A lower bound, because a digit whose joints do not touch splits into several pieces.
    EXPECT_GE(pieces.size(), 6u);
    for (const Piece& p : pieces) EXPECT_TRUE(p.closed);
    EXPECT_EQ(Pieces(far).size(), 1u);
    // The fingers reach past the palm's end, a hand's length below the wrist.
    render::Bounds b = render::Bounds::Of(near.vertices, 6);
    // Centre minus extent is the lowest point, so the fingertips must end between 0.16 and 0.20
    // below the model's origin.
    EXPECT_NEAR(b.centre.y - b.extents.y, -0.18f, 0.02f);
}

TEST(Models, TheSameNameBuildsTheSameMesh) {
    render::MeshData a, b;
    ASSERT_TRUE(render::MakeModel("tree.broad", a));
    ASSERT_TRUE(render::MakeModel("tree.broad", b));
    // Floats are compared exactly, so any randomness in the build that is not fixed by the name
    // would show here.
    EXPECT_EQ(a.vertices, b.vertices);
    EXPECT_EQ(a.indices, b.indices);
}

namespace rendertest {

// The test framework constructs a new fixture for each test, so every test starts with its own
// engine and no figures from another.
class FigureTest : public ::testing::Test {
protected:
    FigureTest() {
        physics::Install(e);
        render::InstallNullRenderer(e);
    }
    // The parts of a figure as the level builds them: boxes on named objects.
    GameObject& MakeFigure(const std::string& name, const std::string& role, const std::string& build, int seed) {
        GameObject& root = e.CreateObject(name);
        // Parts get a colour but no position, so any offset found later was set by the dressing.
        auto part = [&](const char* n, Transform* parent, Color c = {0.5f, 0.5f, 0.5f, 1}) -> GameObject& {
            GameObject& o = e.CreateObject(n, parent);
            auto mr = o.AddComponent<render::MeshRenderer>();
            mr->color = c;
            return o;
        };
        part("Head", &root.transform());
        part("Neck", &root.transform());
        GameObject& torso = part("Torso", &root.transform(), {0.8f, 0.1f, 0.1f, 1});
        // The torso's width is what the slim and broad builds are compared on later.
        torso.GetComponent<render::MeshRenderer>()->size = {0.44f, 0.6f, 0.24f};
        for (const char* side : {"L", "R"}) {
            GameObject& upper = part((std::string("ArmUpper") + side).c_str(), &torso.transform());
            // The lower arm is a child of the upper, which gives paths such as
            // Torso/ArmUpperL/ArmLowerL. Hands, shins, shoes, hair and gear are not made here, so
            // finding them in a test shows that the figure added them.
            part((std::string("ArmLower") + side).c_str(), &upper.transform());
        }
        GameObject& legs = part("Legs", &root.transform(), {0.2f, 0.2f, 0.3f, 1});
        part("LegL", &legs.transform(), {0.2f, 0.2f, 0.3f, 1});
        part("LegR", &legs.transform(), {0.2f, 0.2f, 0.3f, 1});
        // Added once the parts exist, with role, build and seed filled in before the caller runs a
        // frame or calls Dress.
        auto f = root.AddComponent<render::Figure>();
        f->role = role;
        f->build = build;
        f->seed = seed;
        return root;
    }
    // Gives null when the path leads nowhere, which is how a test checks that something is not
    // worn.
    static render::MeshRenderer* Look(GameObject& root, const std::string& path) {
        Transform* t = root.transform().Find(path);
        return t ? t->gameObject().GetComponent<render::MeshRenderer>().get() : nullptr;
    }
    // Fixed steps of a sixtieth of a second keep results independent of the machine's speed; 300
    // frames are 5 seconds.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) e.Frame(1.0f / 60.0f);
    }
    Engine e;
};

}  // namespace rendertest

using rendertest::FigureTest;

TEST_F(FigureTest, APersonIsDressedInRoundedPartsKeepingTheLevelsColours) {
    GameObject& guard = MakeFigure("Guard", "guard", "", 11);
    // Nobody has called Dress yet: the figure has to dress itself by the end of its first frame.
    Frames(1);
    for (const char* path :
         {"Head", "Neck", "Torso", "Torso/ArmUpperL", "Torso/ArmUpperL/ArmLowerL", "Legs", "Legs/LegL",
          "Legs/LegL/Shin", "Legs/LegL/Shin/Shoe", "Torso/ArmUpperR/ArmLowerR/Hand", "Head/Hair"}) {
        render::MeshRenderer* mr = Look(guard, path);
        ASSERT_NE(mr, nullptr) << path;
        EXPECT_EQ(mr->primitive, render::PrimitiveType::Model) << path;
        render::MeshData m;
        EXPECT_TRUE(render::MakeModel(mr->model, m)) << path << " wears '" << mr->model << "'";
    }
    EXPECT_EQ(Look(guard, "Torso")->color, Color(0.8f, 0.1f, 0.1f, 1)) << "the shirt the level chose";
    EXPECT_EQ(Look(guard, "Legs/LegL/Shin")->color, Look(guard, "Legs/LegL")->color) << "trousers to the ankle";
    ASSERT_NE(Look(guard, "Torso/ArmUpperR/ArmLowerR/Gun"), nullptr);
    EXPECT_EQ(Look(guard, "Torso/ArmUpperR/ArmLowerR/Gun")->model, "gear.rifle");
    EXPECT_NE(Look(guard, "Torso/Vest"), nullptr);
    ASSERT_NE(Look(guard, "Head/Hat"), nullptr);

    // Dressing again adds nothing twice.
    std::size_t before = guard.transform().Find("Head")->children().size();
    // The frame above has already dressed the guard, so this is a second pass; new hair or a new
    // hat would raise the head's child count.
    guard.GetComponent<render::Figure>()->Dress();
    EXPECT_EQ(guard.transform().Find("Head")->children().size(), before);
}

TEST_F(FigureTest, LooksFollowTheSeedAndTheRoleAndBuildsChangeTheGirth) {
    // All four share seed 5, so differences in girth come from the build alone. A and B differ in
    // nothing but name, which must not affect their looks.
    GameObject& a = MakeFigure("A", "civilian", "slim", 5);
    GameObject& b = MakeFigure("B", "civilian", "slim", 5);
    GameObject& c = MakeFigure("C", "civilian", "broad", 5);
    GameObject& townsman = MakeFigure("D", "civilian", "", 5);
    Frames(1);
    EXPECT_EQ(Look(a, "Head")->color, Look(b, "Head")->color);
    EXPECT_EQ(Look(a, "Head/Hair")->model, Look(b, "Head/Hair")->model);
    EXPECT_LT(Look(a, "Torso")->size.x, Look(townsman, "Torso")->size.x);
    EXPECT_GT(Look(c, "Torso")->size.x, Look(townsman, "Torso")->size.x);
    EXPECT_GT(c.transform().Find("Torso/ArmUpperR")->localPosition.x,
              a.transform().Find("Torso/ArmUpperR")->localPosition.x)
        << "a broad man's arms hang from wider shoulders";
    EXPECT_EQ(Look(a, "Torso/ArmUpperR/ArmLowerR/Gun"), nullptr) << "the townsfolk go unarmed";

    // Across many seeds the town is not one face: several skins and hair styles.
    std::set<std::string> styles;
    std::set<float> skins;
    for (int s = 1; s <= 30; ++s) {
        GameObject& p = MakeFigure("P" + std::to_string(s), "civilian", "", s);
        // Called directly, so no frame has to run for these thirty people.
        p.GetComponent<render::Figure>()->Dress();
        styles.insert(Look(p, "Head/Hair")->model);
        // Skins are told apart by their red channel alone.
        skins.insert(Look(p, "Head")->color.r);
    }
    EXPECT_GE(styles.size(), 3u);
    EXPECT_GE(skins.size(), 3u);
}

TEST_F(FigureTest, GrassGrowsOnTheGroundAboutTheEyeButNotOnAStreet) {
    GameObject& ground = e.CreateObject("Ground");
    auto mc = ground.AddComponent<physics::MeshCollider>();
    // A 200 x 200 square at height 0, its two triangles wound so that their normals point up.
    mc->SetMesh({{-100, 0, -100}, {100, 0, -100}, {100, 0, 100}, {-100, 0, 100}}, {0, 2, 1, 0, 3, 2});
    GameObject& street = e.CreateObject("Street");
    street.transform().SetPosition({10, 0.03f, 0});
    // Eight wide about x = 10, the street covers x from 6 to 14, the limits used in the check
    // below.
    street.AddComponent<physics::BoxCollider>()->size = {8, 0.06f, 200};
    GameObject& cam = e.CreateObject("Eye");
    // The test hands the field no camera; this tagged object is the one eye in the scene.
    cam.tag = "MainCamera";
    cam.AddComponent<render::Camera>();
    cam.transform().SetPosition({0, 1.6f, 0});
    GameObject& field = e.CreateObject("Grass");
    auto grass = field.AddComponent<render::GrassField>();
    Frames(2);
    // Stops here if little grew, since the loop below would pass without checking anything.
    ASSERT_GT(grass->patchesShown(), 10);
    for (GameObject* p : field.transform().children()) {
        // Patches can remain as children while switched off; those are not on show, so their
        // places do not count.
        if (!p->activeSelf()) continue;
        Vec3 at = p->transform().position();
        // A patch spreads around its centre, so the centre must also keep 1.6 clear of the kerb:
        // nothing between x = 4.4 and 15.6.
        EXPECT_FALSE(at.x > 6 - 1.6f && at.x < 14 + 1.6f) << "tufts on the street from a patch at x " << at.x;
        // The eye stands at x = 0, z = 0, so this length is the patch's distance from it along the
        // ground.
        EXPECT_LT(std::hypot(at.x, at.z), grass->radius + 0.01f);
    }
    // High above the ground (a tower's top) the tufts are not laid.
    cam.transform().SetPosition({40, 80, 40});
    Frames(2);
    EXPECT_EQ(grass->patchesShown(), 0);
}

TEST_F(FigureTest, ASwayingBoatStaysAboutItsPlaceAndAPauseHoldsIt) {
    GameObject& boat = e.CreateObject("Boat");
    boat.transform().SetPosition({5, 0, 7});
    auto sway = boat.AddComponent<render::Sway>();
    sway->roll = 4;
    sway->heave = 0.1f;
    // Both start outside the heave of 0.1 either way, so the first frame replaces them.
    float lowest = 1, highest = -1;
    for (int i = 0; i < 300; ++i) {
        Frames(1);
        float y = boat.transform().position().y;
        lowest = std::min(lowest, y);
        highest = std::max(highest, y);
        // The boat was created unturned, so the angle from identity is its whole tilt: the roll of
        // 4 plus half a degree to spare.
        EXPECT_LE(Quat::Angle(boat.transform().rotation(), Quat::identity()), 4.5f);
    }
    EXPECT_GT(highest - lowest, 0.05f) << "it moves";
    // The boat was placed at height 0, so its height is the heave itself; the extra 0.0001 is for
    // float rounding.
    EXPECT_LE(highest, 0.1001f);
    e.time.Pause();
    // Taken after the pause, then compared exactly: ten more frames run, but none may turn the
    // boat.
    Quat held = boat.transform().rotation();
    Frames(10);
    EXPECT_EQ(boat.transform().rotation(), held);
}
