#include "NavTestScene.h"
#include "platform/engine/EngineInternal.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/SphereCollider.h"

using namespace engine;
using namespace physics;
using namespace navtest;

namespace {

bool CrossesWall(const std::vector<Vec3>& corners) {
    // The wall spans x in [-5, 5] at z = 0.
    for (std::size_t i = 1; i < corners.size(); ++i) {
        Vec3 a = corners[i - 1], b = corners[i];
        if ((a.z < 0) == (b.z < 0)) continue;
        float t = a.z / (a.z - b.z);
        float x = a.x + (b.x - a.x) * t;
        if (std::fabs(x) < 5.0f) return true;
    }
    return false;
}

TEST_F(NavFixture, SceneLoadBuildsFromMarkedCollidersOnly) {
    // An unmarked box in the way does not shape the mesh; a marked one does.
    engine.scenes.Register("Yard", [this](Engine& e) {
        e.sceneSettings = settings;
        AddBox(e, "Ground", {0, -0.5f, 0}, {40, 1, 40});
        AddBox(e, "Crate", {10, 1, 10}, {4, 2, 4}, false);
        AddBox(e, "Wall", {0, 1, 0}, {10, 2, 0.5f});
    });
    ASSERT_TRUE(engine::EngineInternal::LoadNow(engine, "Yard"));
    ASSERT_TRUE(world->hasMesh());
    EXPECT_GT(world->polygonCount(), 0);
    Vec3 p;
    EXPECT_TRUE(world->SamplePosition({10, 0, 10}, p, 0.5f)) << "unmarked crate must not cut the mesh";
    EXPECT_FALSE(world->SamplePosition({0, 0, 0}, p, 0.2f)) << "the marked wall cuts the mesh";
    EXPECT_FALSE(world->SamplePosition({100, 0, 100}, p, 1.0f));
    EXPECT_NEAR(world->settings().agentRadius, 0.4f, 1e-6f);
}

TEST_F(NavFixture, RoundCollidersMeshesAndSourcesJoinTheBuild) {
    // A marked sphere and a marked triangle mesh block; a registered source adds a raised deck.
    world->AddGeometrySource([](Engine&, nav::NavGeometry& g) { g.AddBox({-12, 1, -12}, {3, 0.1f, 3}); });
    engine.scenes.Register("Mixed", [this](Engine& e) {
        e.sceneSettings = settings;
        AddBox(e, "Ground", {0, -0.5f, 0}, {40, 1, 40});
        GameObject& rock = e.CreateObject("Rock");
        rock.transform().localPosition = {8, 0, 8};
        auto s = rock.AddComponent<SphereCollider>();
        s->radius = 1.5f;
        s->navigationStatic = true;
        GameObject& hut = e.CreateObject("Hut");
        hut.transform().localPosition = {-8, 0, 8};
        auto m = hut.AddComponent<MeshCollider>();
        // A closed box 4 x 1 x 4 from eight corners: too high to step on, wide enough to stand on.
        m->vertices = {{-2, 0, -2}, {2, 0, -2}, {-2, 1, -2}, {2, 1, -2}, {-2, 0, 2}, {2, 0, 2}, {-2, 1, 2}, {2, 1, 2}};
        m->triangles = {2, 6, 7, 2, 7, 3, 0, 1, 5, 0, 5, 4, 0, 4, 6, 0, 6, 2,
                        1, 3, 7, 1, 7, 5, 0, 2, 3, 0, 3, 1, 4, 5, 7, 4, 7, 6};
        m->navigationStatic = true;
    });
    ASSERT_TRUE(engine::EngineInternal::LoadNow(engine, "Mixed"));
    // Where a blocker stands, the nearest mesh is on its top, not on the ground beneath.
    Vec3 p;
    ASSERT_TRUE(world->SamplePosition({8, 0, 8}, p, 0.5f));
    EXPECT_GT(p.y, 1.0f) << "sphere";
    ASSERT_TRUE(world->SamplePosition({8, 0, 12}, p, 0.5f));
    EXPECT_NEAR(p.y, 0, 0.3f);
    ASSERT_TRUE(world->SamplePosition({-8, 0, 8}, p, 0.5f));
    EXPECT_NEAR(p.y, 1, 0.3f) << "mesh collider";
    ASSERT_TRUE(world->SamplePosition({-12, 1.2f, -12}, p, 0.5f));
    EXPECT_NEAR(p.y, 1.1f, 0.3f) << "the source's deck";
}

TEST_F(NavFixture, PathGoesAroundTheWall) {
    LoadYard();
    std::vector<Vec3> corners;
    bool complete = false;
    ASSERT_TRUE(world->CalculatePath({0, 0, -5}, {0, 0, 5}, corners, &complete));
    EXPECT_TRUE(complete);
    ASSERT_GE(corners.size(), 3u);
    EXPECT_NEAR(corners.front().z, -5, 0.3f);
    EXPECT_NEAR(corners.back().z, 5, 0.3f);
    EXPECT_FALSE(CrossesWall(corners));
}

TEST_F(NavFixture, PathToAnEnclosedPointIsPartial) {
    // A box pen with walls all round: its inside is a separate island of mesh.
    engine.scenes.Register("Pen", [this](Engine& e) {
        e.sceneSettings = settings;
        AddBox(e, "Ground", {0, -0.5f, 0}, {40, 1, 40});
        AddBox(e, "N", {10, 1, 14}, {8, 2, 0.5f});
        AddBox(e, "S", {10, 1, 6}, {8, 2, 0.5f});
        AddBox(e, "E", {14, 1, 10}, {0.5f, 2, 8});
        AddBox(e, "W", {6, 1, 10}, {0.5f, 2, 8});
    });
    ASSERT_TRUE(engine::EngineInternal::LoadNow(engine, "Pen"));
    std::vector<Vec3> corners;
    bool complete = true;
    ASSERT_TRUE(world->CalculatePath({-10, 0, -10}, {10, 0, 10}, corners, &complete));
    EXPECT_FALSE(complete);
    // It ends outside the pen, at the point nearest the goal it can reach.
    Vec3 end = corners.back();
    EXPECT_FALSE(std::fabs(end.x - 10) < 3.5f && std::fabs(end.z - 10) < 3.5f);
}

TEST_F(NavFixture, BadSettingsAreReportedAndKeepDefaults) {
    struct Case {
        json nav;
        const char* logPart;
    };
    const Case cases[] = {
        {json{{"agentRadius", "wide"}}, "\"agentRadius\" must be a number"},
        {json{{"vertsPerPoly", 9}}, "\"vertsPerPoly\" must be an integer from 3 to 6"},
        {json{{"cellSize", -1}}, "\"cellSize\" must be a number"},
        {json{{"agentRaduis", 0.3}}, "unknown navigation setting \"agentRaduis\""},
        {json::array({1, 2}), "navigation settings are not an object"},
    };
    for (const Case& c : cases) {
        std::string errors;
        nav::NavBuildSettings s = nav::NavBuildSettings::FromJson(c.nav, errors);
        EXPECT_NE(errors.find(c.logPart), std::string::npos) << c.nav.dump() << " gave: " << errors;
        nav::NavBuildSettings d;
        EXPECT_EQ(s.agentRadius, d.agentRadius);
        EXPECT_EQ(s.vertsPerPoly, d.vertsPerPoly);
        EXPECT_EQ(s.cellSize, d.cellSize);
    }
    // Through a scene load: logged, and the mesh still builds with the defaults.
    settings = json{{"navigation", {{"agentHeight", false}}}};
    LogCapture log;
    LoadYard();
    EXPECT_TRUE(log.HasSubstring(LogLevel::Error, "Navigation: navigation setting \"agentHeight\""));
}

TEST_F(NavFixture, BrokenGeometryIsRefusedWithAnError) {
    nav::NavGeometry bad;
    bad.vertices = {0, 0, 0, 1, 0, 0, 0, 0, 1};
    bad.triangles = {0, 1, 7};
    LogCapture log;
    nav::NavBuildResult r = world->Build({}, bad);
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(world->hasMesh());
    EXPECT_TRUE(log.Has(LogLevel::Error, "Navigation: a triangle index is outside the vertices"));
}

TEST_F(NavFixture, TiledBuildMatchesOneTile) {
    // The same ground and wall, built in tiles on worker threads: the path still goes round.
    nav::NavGeometry g;
    g.AddBox({0, -0.5f, 0}, {20, 0.5f, 20});
    g.AddBox({0, 1, 0}, {5, 1, 0.25f});
    nav::NavBuildSettings s;
    s.agentRadius = 0.4f;
    s.tileSize = 32;
    s.threads = 4;
    nav::NavBuildResult r = world->Build(s, g);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_GT(r.tiles, 4);
    std::vector<Vec3> corners;
    bool complete = false;
    ASSERT_TRUE(world->CalculatePath({0, 0, -5}, {0, 0, 5}, corners, &complete));
    EXPECT_TRUE(complete);
    EXPECT_FALSE(CrossesWall(corners));
}

TEST_F(NavFixture, CopiedFlatTilesMatchBuiltOnes) {
    // Open ground (many identical flat tiles) with a few blocks: copying the flat tiles must give
    // the very mesh that building each one gives.
    nav::NavGeometry g;
    g.AddBox({0, -0.5f, 0}, {60, 0.5f, 60});
    g.AddBox({10, 1, 10}, {3, 1, 3});
    g.AddBox({-25, 1, 5}, {1, 1, 12});
    nav::NavBuildSettings s;
    s.agentRadius = 0.4f;
    s.tileSize = 32;
    struct Result {
        int polys = 0;
        std::vector<std::vector<Vec3>> paths;
    };
    Result results[2];
    const Vec3 ends[][2] = {{{-50, 0, -50}, {50, 0, 50}}, {{-40, 0, 10}, {20, 0, 12}}, {{55, 0, -55}, {-55, 0, 40}}};
    for (int reuse = 0; reuse < 2; ++reuse) {
        s.reuseFlatTiles = reuse == 1;
        nav::NavBuildResult r = world->Build(s, g);
        ASSERT_TRUE(r.ok) << r.error;
        results[reuse].polys = r.polygons;
        for (auto& e : ends) {
            std::vector<Vec3> corners;
            ASSERT_TRUE(world->CalculatePath(e[0], e[1], corners));
            results[reuse].paths.push_back(corners);
        }
    }
    EXPECT_EQ(results[0].polys, results[1].polys);
    ASSERT_EQ(results[0].paths.size(), results[1].paths.size());
    for (std::size_t i = 0; i < results[0].paths.size(); ++i) {
        ASSERT_EQ(results[0].paths[i].size(), results[1].paths[i].size()) << "path " << i;
        for (std::size_t k = 0; k < results[0].paths[i].size(); ++k)
            EXPECT_LT(Vec3::Distance(results[0].paths[i][k], results[1].paths[i][k]), 1e-4f) << "path " << i;
    }
}

}  // namespace
