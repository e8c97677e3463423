// Baked navigation meshes: a load reads a bake whose key fits its geometry and settings, and
// rebuilds (saying so) when the bake is stale or damaged.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/engine/Engine.h"
#include "platform/nav/NavWorld.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"

namespace {

using namespace engine;
using namespace physics;
namespace fs = std::filesystem;

// Loads a small yard with one wall, made in code, so a test can change the geometry or the
// settings between loads while the bake on disk stays as it was.
class NavBake : public ::testing::Test {
protected:
    // The process id keeps test processes that run side by side out of each other's folders.
    fs::path dir = fs::temp_directory_path() / ("navbake-" + std::to_string(::getpid()));
    std::unique_ptr<LogCapture> log = std::make_unique<LogCapture>();
    std::unique_ptr<Engine> e;
    nav::NavWorld* world = nullptr;
    float wallX = 0;
    float cellSize = 0.3f;

    void SetUp() override {
        physics::Register();
        fs::create_directories(dir / "scenes");
        std::ofstream(dir / "scenes" / "Yard.json") << "{}";  // the scene the bake sits beside
        Engine::Options o;
        o.assetsDir = dir.string();
        e = std::make_unique<Engine>(std::move(o));
        e->assetsDir = dir.string();
        physics::Install(*e);
        world = &nav::Install(*e);
        // The builder runs at each load and reads wallX and cellSize through this, so a change to
        // either takes effect at the next Load.
        e->scenes.Register("Yard", [this](Engine& en) {
            en.sceneSettings = json{{"navigation", {{"cellSize", cellSize}, {"tileSize", 32}}}};
            // The ground's top lies at y 0 (centre -0.5, height 1) and the wall stands on it,
            // spanning x -5 to 5 while wallX is 0.
            Box(en, "Ground", {0, -0.5f, 0}, {30, 1, 30});
            Box(en, "Wall", {wallX, 1, 0}, {10, 2, 0.5f});
        });
    }
    // The engine goes before the folder it reads from.
    void TearDown() override {
        e.reset();
        fs::remove_all(dir);
    }
    static void Box(Engine& en, const char* name, Vec3 c, Vec3 size) {
        GameObject& o = en.CreateObject(name);
        o.transform().localPosition = c;
        auto b = o.AddComponent<BoxCollider>();
        b->size = size;
        b->navigationStatic = true;
    }
    // The scene is in place only after the frame, so the mesh is checked last. A failed ASSERT
    // leaves this helper but not the test that called it.
    void Load() {
        ASSERT_TRUE(e->scenes.LoadScene("Yard"));
        e->Frame(1.0f / 60.0f);
        ASSERT_TRUE(world->hasMesh());
    }
    std::string bake() const { return world->BakePath("Yard"); }
    void Bake() {
        std::string error;
        ASSERT_TRUE(world->SaveBake(bake(), error)) << error;
    }
    // Path length around the wall, so a read mesh can be compared with a built one.
    float Around() const {
        std::vector<Vec3> c;
        EXPECT_TRUE(world->CalculatePath({0, 0, -5}, {0, 0, 5}, c));
        float len = 0;
        // Sums the legs between neighbouring corners; a path of fewer than two corners has length
        // 0.
        for (std::size_t i = 1; i < c.size(); ++i) len += Vec3::Distance(c[i - 1], c[i]);
        return len;
    }
};

// The first load finds no file and builds; the second finds the one saved in between. Polygon
// count and path length must then agree.
TEST_F(NavBake, AMatchingBakeIsReadAndGivesTheSameMesh) {
    Load();
    EXPECT_FALSE(world->loadedFromBake());
    EXPECT_TRUE(log->HasSubstring(LogLevel::Info, "Navigation: no baked mesh for 'Yard'; built it in "));
    const int polys = world->polygonCount();
    const float around = Around();
    // Straight through would be 10; round an end of the wall at x 5 or -5 it is about 14, so 10.5
    // tells the two apart.
    EXPECT_GT(around, 10.5f);  // the wall is in the way
    Bake();
    log->Clear();
    Load();
    EXPECT_TRUE(world->loadedFromBake());
    // Reading a fitting bake logs nothing at all, hence the Clear before the load.
    EXPECT_EQ(log->lines().size(), 0u);
    EXPECT_EQ(world->polygonCount(), polys);
    EXPECT_NEAR(Around(), around, 1e-3f);
}

TEST_F(NavBake, AStaleOrDamagedBakeIsRebuiltAndSaysSo) {
    Load();
    Bake();
    struct Case {
        const char* what;
        std::function<void()> change;
        const char* line;
    };
    // The cases run in order and share state: each starts from the fields and the file the one
    // before left. The first two leave the file alone and change only what the scene builds.
    std::vector<Case> cases = {
        {"geometry moved", [&] { wallX = 6; }, "Navigation: the baked mesh was built from other geometry or settings"},
        {"settings changed", [&] { wallX = 0, cellSize = 0.25f; },
         "Navigation: the baked mesh was built from other geometry or settings"},
        {"payload damaged",
         [&] {
             // With wallX already back at 0, this makes the key fit again, so the load gets past
             // the key and meets the damage.
             cellSize = 0.3f;
             // Opening for both in and out keeps the file's contents, so only the byte at offset
             // 200 is overwritten. The stream closes as the lambda ends, before the load reads the
             // file.
             std::fstream f(bake(), std::ios::in | std::ios::out | std::ios::binary);
             f.seekp(200);
             f.put('\x5a');
         },
         "Navigation: the baked mesh is damaged"},
        {"not a bake", [&] { std::ofstream(bake(), std::ios::trunc) << "hello"; },
         "Navigation: the baked mesh is not a navigation bake"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        log->Clear();
        Load();
        EXPECT_FALSE(world->loadedFromBake());
        EXPECT_TRUE(log->Has(LogLevel::Warning,
                             std::string(c.line) + " for 'Yard'; rebuilding it (bake it again with navbake Yard)"))
            << (log->lines().empty() ? "" : log->lines().front().text);
        EXPECT_GT(world->polygonCount(), 0);
    }
}

// Here the mesh comes straight from Build with no scene loaded; SaveBake must refuse, give a
// reason and leave no file behind.
TEST_F(NavBake, OnlyAMeshBuiltFromASceneCanBeBaked) {
    nav::NavGeometry g;
    g.AddBox({0, -0.5f, 0}, {10, 0.5f, 10});
    world->Build(nav::NavBuildSettings{}, g);
    std::string error;
    EXPECT_FALSE(world->SaveBake(bake(), error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(fs::exists(bake()));
}

}  // namespace
