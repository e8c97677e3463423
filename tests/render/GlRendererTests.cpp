// Frames drawn by the OpenGL renderer into an offscreen framebuffer, checked pixel by pixel.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <thread>

#include "platform/engine/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/render/GlProgram.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/Graphics.h"
#include "platform/render/ImageFile.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/OffscreenGl.h"
#include "platform/render/RenderSetup.h"
#include "platform/render/StaticShadows.h"
#include "platform/render/TimeOfDay.h"
#include "platform/render/UiPictures.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/UIRect.h"
#include "platform/ui/UiSetup.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
// Mesa allocates as it builds contexts and compiles shader variants on first draws, and loses a
// few small blocks when a context goes. They are the driver's; the sanitizer run's leak checker
// looks away for the life of each test here (address and undefined-behaviour checks stay on; the
// renderer's own CPU side is leak-checked in render_tests).
inline void DriverLeaksIgnored(bool ignored) {
    if (ignored)
        __lsan_disable();
    else
        __lsan_enable();
}
#else
inline void DriverLeaksIgnored(bool) {}
#endif
struct LeakCheckBack {
    ~LeakCheckBack() { DriverLeaksIgnored(false); }
};

using namespace engine;
using namespace physics;

namespace {

struct Px {
    int r, g, b;
    bool operator==(const Px&) const = default;
};

// Every test runs in a desktop GL 3.3 core context and in a GL ES 3.0 one (phones, browsers): the
// same renderer and shaders must draw the same frame in both.
class GlFrameTest : public ::testing::TestWithParam<render::OffscreenGl::Api> {
protected:
    void SetUp() override {
        DriverLeaksIgnored(true);
        gl = std::make_unique<render::OffscreenGl>(GetParam());
        if (!gl->ok()) GTEST_SKIP() << "no such context here: " << gl->error();
        ui::Install(e);
        render::Register();
        e.screenWidth = 160;
        e.screenHeight = 90;
        renderer = &e.AddModule<render::GlRenderer>(e, false);
        ASSERT_TRUE(renderer->ok());
        renderer->UseOffscreenTarget();
        GameObject& c = e.CreateObject("Camera");
        c.tag = "MainCamera";
        c.AddComponent<render::Camera>();
    }
    Px At(int x, int y) {
        auto px = renderer->ReadPixels();
        std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(e.screenWidth) + x) * 4;
        return {px.at(i), px.at(i + 1), px.at(i + 2)};
    }
    ui::Image& CanvasImage(Vec2 anchorMin, Vec2 anchorMax, Color c) {
        GameObject& canvas = e.CreateObject("Canvas");
        canvas.AddComponent<ui::Canvas>();
        GameObject& o = e.CreateObject("Image", &canvas.transform());
        auto r = o.AddComponent<ui::UIRect>();
        r->anchorMin = anchorMin;
        r->anchorMax = anchorMax;
        r->sizeDelta = {0, 0};
        auto img = o.AddComponent<ui::Image>();
        img->color = c;
        return *img;
    }
    // Torn down in this order: the engine (and the renderer, while its context is current), the
    // context, then the leak checker is back.
    LeakCheckBack back;
    std::unique_ptr<render::OffscreenGl> gl;
    Engine e;
    render::GlRenderer* renderer = nullptr;
};

TEST_P(GlFrameTest, BoxInFrontOfTheCameraShowsItsColourAtTheCentreAndSkyAbove) {
    GameObject& box = e.CreateObject("Box");
    box.transform().SetPosition({0, 0, 5});
    auto mr = box.AddComponent<render::MeshRenderer>();
    mr->color = Color::red();
    mr->emissive = {0.6f, 0, 0, 1};  // lit from any side, the centre stays plainly red
    e.Frame(0.02f);
    Px centre = At(80, 45);
    EXPECT_GT(centre.r, 200);
    EXPECT_LT(centre.g, 60);
    EXPECT_LT(centre.b, 60);
    // Above the box: the sky, bluish.
    Px top = At(80, 85);
    EXPECT_GT(top.b, top.r);
    EXPECT_EQ(renderer->lastStats().cameras, 1);
}

TEST_P(GlFrameTest, BoxBehindTheCameraOrOnAnotherLayerIsNotDrawn) {
    GameObject& box = e.CreateObject("Box");
    box.transform().SetPosition({0, 0, -5});
    box.AddComponent<render::MeshRenderer>()->color = Color::red();
    GameObject& hidden = e.CreateObject("Hidden");
    hidden.layer = 5;
    hidden.transform().SetPosition({0, 0, 5});
    hidden.AddComponent<render::MeshRenderer>()->color = Color::green();
    e.FindWithTag("MainCamera")->GetComponent<render::Camera>()->cullingMask = ~(1 << 5);
    e.Frame(0.02f);
    Px centre = At(80, 45);
    EXPECT_LT(centre.r, 200);
    EXPECT_GT(centre.b, centre.g);  // sky, neither red nor green
}

TEST_P(GlFrameTest, GreyboxColliderIsDrawnWithoutAMeshRenderer) {
    physics::Install(e);
    // The greybox colours are the scene's: people drawn warm.
    e.sceneSettings = json::parse(
        R"({ "render": { "greybox": { "rules": [ { "tags": ["Flesh"], "color": [0.8, 0.28, 0.2] } ] } } })");
    GameObject& wall = e.CreateObject("Wall");
    wall.tag = "Flesh";
    wall.transform().SetPosition({0, 0, 4});
    wall.AddComponent<BoxCollider>()->size = {2, 2, 0.2f};
    e.Frame(0.02f);
    Px centre = At(80, 45);
    EXPECT_GT(centre.r, centre.b + 40);  // the figure colour, warm
}

TEST_P(GlFrameTest, BrokenMeshIsLoggedOnceAndTheRestStillDraws) {
    GameObject& bad = e.CreateObject("Shard");
    bad.transform().SetPosition({0, 0, 3});
    auto mr = bad.AddComponent<render::MeshRenderer>();
    mr->primitive = render::PrimitiveType::Mesh;
    mr->SetMesh({{0, 0, 0}, {1, 0, 0}}, {0, 1, 7});
    GameObject& box = e.CreateObject("Box");
    box.transform().SetPosition({0, 0, 5});
    auto good = box.AddComponent<render::MeshRenderer>();
    good->color = Color::red();
    good->emissive = {0.6f, 0, 0, 1};
    LogCapture log;
    e.Frame(0.02f);
    e.Frame(0.02f);
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 1);
    EXPECT_TRUE(log.HasSubstring(LogLevel::Error, "a mesh cannot be drawn"));
    EXPECT_GT(At(80, 45).r, 200);
}

TEST_P(GlFrameTest, ShadowFollowsACasterThatMovesAfterTheMapWasKept) {
    // The sun almost straight down over a white floor; a block above it casts a shadow just below it.
    GameObject& sun = e.CreateObject("Sun");
    sun.transform().SetForward(Vec3{0, -1, 0.05f}.normalized());
    sun.AddComponent<render::Light>();
    GameObject& floor = e.CreateObject("Floor");
    floor.transform().localScale = {30, 0.2f, 30};
    floor.AddComponent<render::MeshRenderer>()->color = Color::white();
    GameObject& block = e.CreateObject("Block");
    block.transform().SetPosition({-2, 2, 0});
    block.AddComponent<render::MeshRenderer>()->color = Color::white();
    auto* cam = e.FindWithTag("MainCamera")->GetComponent<render::Camera>().get();
    cam->transform().SetPosition({0, 9, -6});
    cam->transform().LookAt(Vec3{0, 0, 1});
    auto brightness = [&](Vec3 world) {
        Vec3 s = cam->WorldToScreenPoint(world);
        Px p = At(static_cast<int>(s.x), static_cast<int>(s.y));
        return p.r + p.g + p.b;
    };
    const Vec3 left{-2, 0.1f, 0.1f}, right{2, 0.1f, 0.1f};
    // Long enough for both to settle into the kept map.
    for (int f = 0; f <= render::StaticShadows::kSettleFrames + 1; ++f) e.Frame(0.02f);
    EXPECT_LT(brightness(left) + 150, brightness(right)) << "the block's shadow, and open floor beside it";
    EXPECT_EQ(renderer->lastStats().movingCasters, 0) << "both kept";
    block.transform().SetPosition({2, 2, 0});
    e.Frame(0.02f);
    EXPECT_EQ(renderer->lastStats().shadowRebuilds, 1);
    EXPECT_EQ(renderer->lastStats().movingCasters, 1);
    EXPECT_LT(brightness(right) + 150, brightness(left)) << "the shadow went with the block";
}

TEST_P(GlFrameTest, UiImageCoversTheTopLeftAndHalfFillCoversHalf) {
    CanvasImage({0, 0.5f}, {0.5f, 1}, Color::green());               // top-left quarter
    ui::Image& bar = CanvasImage({0, 0}, {1, 0.25f}, {0, 0, 1, 1});  // bottom strip, half filled
    bar.fillMethod = ui::FillMethod::Horizontal;
    bar.fillAmount = 0.5f;
    e.Frame(0.02f);
    Px tl = At(10, 80);
    EXPECT_GT(tl.g, 240);
    EXPECT_LT(tl.r, 20);
    Px right = At(150, 80);  // top-right: not the image
    EXPECT_LT(right.g, 240);
    Px filled = At(40, 10), empty = At(120, 10);
    EXPECT_GT(filled.b, 240);
    EXPECT_LT(filled.g, 20);
    EXPECT_LT(empty.b, 240);
    // The fill's edge sits at half the width.
    EXPECT_GT(At(78, 10).b, 240);
    EXPECT_LT(At(82, 10).b, 240);
}

// A picture from the textures folder is drawn through the UI's second texture, tinted by the
// image's colour, beside the plain UI of the same pass; a missing one draws its stand-in.
TEST_P(GlFrameTest, APictureImageShowsItsTexelsTintedBesideAPlainImage) {
    const std::string dir = ::testing::TempDir() + "gl_pictures_" + std::to_string(static_cast<int>(GetParam()));
    std::filesystem::create_directories(dir);
    const std::string saved = render::UiPictures::Folder();
    render::UiPictures::Folder() = dir;
    render::Image red;
    red.width = 8;
    red.height = 8;
    red.rgba.assign(8 * 8 * 4, 0);
    for (std::size_t i = 0; i < red.rgba.size(); i += 4) red.rgba[i] = red.rgba[i + 3] = 255;
    ASSERT_TRUE(render::SavePng(dir + "/red.png", red));
    CanvasImage({0, 0.5f}, {0.5f, 1}, {1, 1, 1, 1}).texture = "red";     // top-left: the picture
    CanvasImage({0.5f, 0.5f}, {1, 1}, {0.5f, 1, 1, 1}).texture = "red";  // top-right: tinted to half
    CanvasImage({0, 0}, {0.5f, 0.5f}, Color::green());                   // bottom-left: plain
    e.Frame(0.02f);
    e.Frame(0.02f);
    render::UiPictures::Folder() = saved;
    std::filesystem::remove_all(dir);
    Px pic = At(40, 70), tinted = At(120, 70), plain = At(40, 20);
    EXPECT_GT(pic.r, 240);
    EXPECT_LT(pic.g, 20);
    EXPECT_NEAR(tinted.r, 128, 12);
    EXPECT_LT(tinted.g, 20);
    EXPECT_GT(plain.g, 240);
    EXPECT_LT(plain.r, 20);
}

TEST_P(GlFrameTest, DisabledCanvasDrawsNothing) {
    ui::Image& img = CanvasImage({0, 0}, {1, 1}, Color::green());
    img.gameObject().transform().parent()->gameObject().GetComponent<ui::Canvas>()->enabled = false;
    e.Frame(0.02f);
    EXPECT_LT(At(80, 80).g, 240);
}

TEST_P(GlFrameTest, ScreenshotIsAPngOfTheFrame) {
    CanvasImage({0, 0}, {1, 1}, Color::green());
    e.Frame(0.02f);
    std::string path = ::testing::TempDir() + "render_shot.png";
    ASSERT_TRUE(renderer->SavePng(path));
    FILE* f = std::fopen(path.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    unsigned char sig[8] = {0};
    EXPECT_EQ(std::fread(sig, 1, 8, f), 8u);
    std::fclose(f);
    EXPECT_EQ(sig[1], 'P');
    EXPECT_EQ(sig[2], 'N');
    EXPECT_EQ(sig[3], 'G');
    std::remove(path.c_str());
}

TEST_P(GlFrameTest, AStoneWallShowsItsGrainWhereAnUntaggedOneIsFlat) {
    GameObject& wall = e.CreateObject("Wall");
    wall.transform().SetPosition({0, 0, 3});
    wall.transform().localScale = {8, 8, 0.2f};
    auto look = wall.AddComponent<render::MeshRenderer>();
    look->color = {0.5f, 0.48f, 0.45f, 1};
    look->emissive = {0.25f, 0.25f, 0.25f, 1};  // lit whatever the sun, so the grain is what varies
    auto spread = [&] {
        e.Frame(0.02f);
        int lo = 255, hi = 0;
        for (int x = 40; x < 120; x += 3)
            for (int y = 20; y < 70; y += 3) {
                int g = At(x, y).g;
                lo = std::min(lo, g);
                hi = std::max(hi, g);
            }
        return hi - lo;
    };
    EXPECT_LE(spread(), 3) << "untagged: one flat colour";
    wall.tag = "Stone";  // plaster
    // The textures are painted on a worker: surfaces draw plain until they are up.
    int grain = 0;
    for (int f = 0; f < 400 && grain < 12; ++f) grain = spread();
    EXPECT_GE(grain, 12) << "plaster shows its grain";
}

TEST_P(GlFrameTest, EveryProgramBuildsAndAShadowedFrameRaisesNoGlError) {
    GameObject& sun = e.CreateObject("Sun");
    sun.transform().SetForward(Vec3{0.3f, -1, 0.4f}.normalized());
    sun.AddComponent<render::Light>();
    GameObject& box = e.CreateObject("Box");
    box.transform().SetPosition({0, 0, 5});
    box.AddComponent<render::MeshRenderer>()->color = {0.2f, 0.6f, 0.3f, 0.5f};  // the blended pass too
    CanvasImage({0, 0}, {0.2f, 0.2f}, Color::green());
    EXPECT_EQ(render::CurrentGlslDialect(),
              GetParam() == render::OffscreenGl::Api::Es30 ? render::GlslDialect::Es300 : render::GlslDialect::Core330);
    LogCapture log(true);  // echoed: a failure shows the driver's message
    for (int f = 0; f < 3; ++f) e.Frame(0.02f);
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
    EXPECT_EQ(log.CountLevel(LogLevel::Warning), 0);
    EXPECT_GT(At(80, 45).g, At(80, 45).r) << "the see-through box";
}

struct LevelBack {
    ~LevelBack() { render::SetGraphicsLevel(render::DefaultGraphicsLevel()); }
};

TEST_P(GlFrameTest, EveryGraphicsLevelDrawsTheViewAtItsScaleAndTheUiAtFullSize) {
    LevelBack back;
    GameObject& sun = e.CreateObject("Sun");
    sun.transform().SetForward(Vec3{0.3f, -1, 0.4f}.normalized());
    sun.AddComponent<render::Light>();
    GameObject& box = e.CreateObject("Box");
    box.transform().SetPosition({0, 0, 5});
    auto mr = box.AddComponent<render::MeshRenderer>();
    mr->color = Color::red();
    mr->emissive = {0.6f, 0, 0, 1};
    GameObject& sea = e.CreateObject("Sea");  // the water's program in the frame too
    sea.tag = "Water";
    sea.transform().SetPosition({0, -3, 20});
    sea.transform().localScale = {80, 1, 40};
    sea.AddComponent<render::MeshRenderer>()->color = {0.16f, 0.36f, 0.52f, 1};
    CanvasImage({0, 0.5f}, {0.25f, 1}, Color::green());  // top-left: its edge at x = 40
    struct Case {
        render::GraphicsLevel level;
        int viewWidth, viewHeight;
    };
    for (Case c : {Case{render::GraphicsLevel::Low, 80, 45}, Case{render::GraphicsLevel::Medium, 120, 68},
                   Case{render::GraphicsLevel::High, 160, 90}}) {
        SCOPED_TRACE(render::GraphicsLevelName(c.level));
        render::SetGraphicsLevel(c.level);
        LogCapture log(true);
        for (int f = 0; f < 2; ++f) e.Frame(0.02f);
        EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
        EXPECT_EQ(log.CountLevel(LogLevel::Warning), 0);
        EXPECT_EQ(renderer->lastStats().viewWidth, c.viewWidth);
        EXPECT_EQ(renderer->lastStats().viewHeight, c.viewHeight);
        Px centre = At(80, 45);
        EXPECT_GT(centre.r, 150);
        EXPECT_LT(centre.g, 80);
        Px top = At(120, 85);
        EXPECT_GT(top.b, top.r) << "the sky";
        // The UI is not scaled with the view: its edge is sharp at its own pixel.
        EXPECT_GT(At(39, 80).g, 240);
        EXPECT_LT(At(41, 80).g, 240);
    }
}

TEST_P(GlFrameTest, APropSeenSmallIsDrawnCoarseAndASpeckNotAtAll) {
    LevelBack back;
    render::SetGraphicsLevel(render::GraphicsLevel::High);  // the view 90 pixels tall
    auto cam = e.FindWithTag("MainCamera")->GetComponent<render::Camera>();
    cam->fieldOfView = 20;
    cam->farClipPlane = 3000;
    GameObject& tree = e.CreateObject("Tree");
    auto mr = tree.AddComponent<render::MeshRenderer>();
    mr->primitive = render::PrimitiveType::Model;
    mr->model = "tree.broad";
    mr->color = Color::white();
    // About 6 m tall: 1560 / distance pixels in this view.
    struct Case {
        float distance;
        int coarse, hidden;
    } cases[] = {{12, 0, 0}, {100, 1, 0}, {2000, 0, 1}, {100, 1, 0}, {12, 0, 0}};
    long long nearTriangles = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        tree.transform().SetPosition({0, -3, c.distance});
        e.Frame(0.02f);
        const auto& st = renderer->lastStats();
        EXPECT_EQ(st.coarse, c.coarse);
        EXPECT_EQ(st.hidden, c.hidden);
        if (c.distance < 20) nearTriangles = st.triangles;
        if (c.coarse) {
            EXPECT_LT(st.triangles * 2, nearTriangles);
        }
        if (c.hidden) {
            EXPECT_EQ(st.triangles, 0);
        }
    }
    // Far from the player's view but close to another camera drawn over it (the bullet camera
    // reaching its target): whole.
    tree.transform().SetPosition({0, -3, 100});
    e.Frame(0.02f);
    ASSERT_EQ(renderer->lastStats().coarse, 1);
    GameObject& close = e.CreateObject("BulletCam");
    close.transform().SetPosition({0, 0, 90});
    auto over = close.AddComponent<render::Camera>();
    over->fieldOfView = 40;
    over->depth = 5;
    e.Frame(0.02f);
    EXPECT_EQ(renderer->lastStats().coarse, 0);
}

TEST_P(GlFrameTest, AQuayFlushOnTheTerrainWinsTheTieThroughAScopeFrameAfterFrame) {
    // The terrain (a built mesh tagged "Dirt") flat at y = 0, and a stone quay whose top lies on it,
    // 140 m off and seen from 16 m up through a 12x scope: where the quay lies, the quay shows in
    // every frame, not the ground through it in stripes that come and go.
    auto cam = e.FindWithTag("MainCamera")->GetComponent<render::Camera>();
    cam->transform().SetPosition({0, 16, 0});
    cam->transform().SetRotation(Quat::Euler(6.5f, 0, 0));
    cam->fieldOfView = 5;
    GameObject& ground = e.CreateObject("Terrain");
    ground.tag = "Dirt";
    auto g = ground.AddComponent<render::MeshRenderer>();
    g->primitive = render::PrimitiveType::Mesh;
    g->SetMesh({{-400, 0, -400}, {400, 0, -400}, {400, 0, 400}, {-400, 0, 400}}, {0, 1, 2, 0, 2, 3, 0, 2, 1, 0, 3, 2});
    g->color = Color::green();
    GameObject& quay = e.CreateObject("Quay");
    quay.tag = "Stone";
    quay.transform().SetPosition({0, -1.5f, 140});
    quay.transform().localScale = {60, 3, 40};
    auto q = quay.AddComponent<render::MeshRenderer>();
    q->color = Color::red();
    q->emissive = {0.8f, 0, 0, 1};
    int groundShown = 0;
    for (int frame = 0; frame < 4; ++frame) {
        cam->transform().SetPosition({0.01f * static_cast<float>(frame), 16, 0});  // a slow turn's small steps
        e.Frame(1.0f / 60.0f);
        for (int y = 38; y <= 52; y += 2)
            for (int x = 20; x < 140; ++x) {
                Px p = At(x, y);
                if (p.g > p.r) ++groundShown;
            }
    }
    EXPECT_EQ(groundShown, 0);
}

TEST_P(GlFrameTest, StillMeshesAreDrawnInOneCallAndLookTheSameAndAMovedOneLeaves) {
    // Two flat panels side by side facing the camera, lit from any side by their glow; both in one
    // neighbourhood of the town (the camera moved off the origin, where the cells meet).
    e.FindWithTag("MainCamera")->transform().SetPosition({100, 0, 0});
    auto panel = [&](const char* name, float x, Color c) -> GameObject& {
        GameObject& o = e.CreateObject(name);
        o.transform().SetPosition({100 + x, 0, 6});
        auto mr = o.AddComponent<render::MeshRenderer>();
        mr->primitive = render::PrimitiveType::Mesh;
        mr->SetMesh({{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}}, {0, 1, 2, 0, 2, 3});
        mr->color = c;
        mr->emissive = {0.6f * c.r, 0.6f * c.g, 0.6f * c.b, 1};
        return o;
    };
    GameObject& left = panel("Left", -1.5f, Color::red());
    panel("Right", 1.5f, Color::red());
    e.Frame(0.02f);
    EXPECT_EQ(renderer->lastStats().instances, 2);
    const Px leftBefore = At(60, 45), rightBefore = At(100, 45);
    EXPECT_GT(leftBefore.r, 150);
    EXPECT_LT(leftBefore.g, 100);
    EXPECT_GT(rightBefore.r, 150);
    EXPECT_LT(rightBefore.g, 100);
    EXPECT_EQ(renderer->lastStats().merged, 0) << "not yet still";
    for (int f = 0; f < 40; ++f) e.Frame(0.02f);
    EXPECT_EQ(renderer->lastStats().merged, 2);
    EXPECT_EQ(renderer->lastStats().instances, 1) << "one call for both";
    EXPECT_EQ(At(60, 45), leftBefore);
    EXPECT_EQ(At(100, 45), rightBefore);
    // One moves: it is drawn on its own again, where it now is.
    left.transform().SetPosition({98.5f, 3, 6});
    e.Frame(0.02f);
    EXPECT_EQ(renderer->lastStats().merged, 0);
    EXPECT_EQ(renderer->lastStats().instances, 2);
    EXPECT_NE(At(60, 45), leftBefore);
    EXPECT_EQ(At(100, 45), rightBefore);
}

TEST_P(GlFrameTest, ATimeOfDayOnAnActiveObjectChangesTheSkyUntilItGoes) {
    auto horizon = [&] {
        e.Frame(0.02f);
        return At(80, 47);  // just above the horizon, nothing in front
    };
    Px day = horizon();
    EXPECT_GT(day.b, day.r) << "the day's pale blue";
    GameObject& zone = e.CreateObject("Zone3");
    GameObject& light = e.CreateObject("TimeOfDay", &zone.transform());
    auto tod = light.AddComponent<render::TimeOfDay>();
    tod->preset = "evening";
    Px evening = horizon();
    EXPECT_GT(evening.r, evening.b + 40) << "a warm glow at the horizon";
    tod->preset = "overcast";
    Px grey = horizon();
    EXPECT_LT(std::abs(grey.r - grey.b), 30) << "a grey lid";
    zone.SetActive(false);
    Px back = horizon();
    EXPECT_EQ(back.r, day.r);
    EXPECT_EQ(back.b, day.b);
    zone.SetActive(true);
    tod->preset = "midnight";
    LogCapture log;
    horizon();
    horizon();
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 1) << "logged once";
    EXPECT_TRUE(log.HasSubstring(LogLevel::Error, "\"midnight\" is not"));
    EXPECT_EQ(At(80, 47).b, day.b) << "the scene's own";
}

// A house's front, filling the view, and a garden wall of the same stone: the house shows windows
// (panes that take the sky's bluish light) on its storeys, the wall none.
TEST_P(GlFrameTest, AHouseShowsWindowsAndAGardenWallDoesNot) {
    auto make = [&](const char* name, Vec3 size) -> GameObject& {
        GameObject& o = e.CreateObject(name);
        o.tag = "Stone";
        o.transform().SetPosition({0, size.y / 2 - 2.5f, 6 + size.z / 2});
        auto mr = o.AddComponent<render::MeshRenderer>();
        mr->color = {0.86f, 0.78f, 0.62f, 1};  // warm plaster
        mr->size = size;
        return o;
    };
    auto bluish = [&] {
        int n = 0;
        auto px = renderer->ReadPixels();
        for (std::size_t i = 0; i + 3 < px.size(); i += 4) n += px[i + 2] > px[i] + 12;
        return n;
    };
    GameObject& house = make("House", {12, 9.6f, 10});
    // The surfaces are painted on a worker: frames draw them plain until they are ready.
    int panes = 0;
    for (int i = 0; i < 400 && panes == 0; ++i) {
        e.Frame(0.02f);
        panes = bluish();
        if (panes == 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_GT(panes, 40) << "no window on the house";
    house.SetActive(false);
    make("GardenWall", {12, 2.0f, 0.4f});
    e.Frame(0.02f);
    // The wall's own pixels (rows from the bottom; it stands 0.5 to 2.5 m below the eye, 6 m off).
    auto px = renderer->ReadPixels();
    int low = 0;
    for (int y = 18; y < 35; ++y)
        for (int x = 30; x < 130; ++x) {
            std::size_t i = (static_cast<std::size_t>(y) * 160 + static_cast<std::size_t>(x)) * 4;
            low += px[i + 2] > px[i] + 12;
        }
    EXPECT_EQ(low, 0) << "the garden wall shows windows";
}

INSTANTIATE_TEST_SUITE_P(Contexts, GlFrameTest,
                         ::testing::Values(render::OffscreenGl::Api::DesktopCore33, render::OffscreenGl::Api::Es30),
                         [](const auto& info) {
                             return info.param == render::OffscreenGl::Api::Es30 ? std::string("GlEs30")
                                                                                 : std::string("GlCore33");
                         });

}  // namespace
