// Draw cost of a frame with N greybox colliders (boxes, capsules, spheres) and a small HUD, drawn
// offscreen at 1280 x 720. Measures the whole EndFrame: gathering, instancing, shadow map, UI.
//   build/<dir>/bench/render/render_bench --benchmark_min_time=1
// (Software rasterisers measure the CPU as well; compare runs on the same machine only.)
// BM_QuestPictures: reading the level selection's eleven quest pictures into the UI's picture
// atlas, as the screen's first frame does (run from the source tree, or set LONGSHOT_ASSETS).
// BM_PaintSurfaces: painting every surface texture layer (the start-up worker's job).
// BM_GroundShade: baking the terrain's shade for a town of 200 trees and 150 walls and houses.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/OffscreenGl.h"
#include "platform/render/RenderSetup.h"
#include "platform/render/SceneDraw.h"
#include "platform/render/Surfaces.h"
#include "platform/render/UiDraw.h"
#include "platform/render/UiPictures.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIRect.h"
#include "platform/ui/UiSetup.h"

using namespace engine;
using namespace physics;

namespace {

render::OffscreenGl& Context() {
    static render::OffscreenGl gl;
    return gl;
}

void BuildScene(Engine& e, int n) {
    GameObject& cam = e.CreateObject("Camera");
    cam.tag = "MainCamera";
    cam.transform().SetPosition({0, 12, -30});
    cam.transform().SetRotation(Quat::Euler(20, 0, 0));
    cam.AddComponent<render::Camera>();
    GameObject& ground = e.CreateObject("Ground");
    ground.tag = "Dirt";
    ground.AddComponent<BoxCollider>()->size = {400, 1, 400};
    ground.transform().SetPosition({0, -0.5f, 0});
    int side = 1;
    while (side * side < n) ++side;
    for (int i = 0; i < n; ++i) {
        GameObject& o = e.CreateObject("Obj" + std::to_string(i));
        float x = static_cast<float>(i % side - side / 2) * 3, z = static_cast<float>(i / side) * 3;
        o.transform().SetPosition({x, 0, z});
        switch (i % 3) {
            case 0:
                o.AddComponent<BoxCollider>()->center = {0, 0.5f, 0};
                break;
            case 1:
                o.tag = "Flesh";
                o.AddComponent<CapsuleCollider>()->center = {0, 1, 0};
                break;
            default:
                o.AddComponent<SphereCollider>()->center = {0, 0.5f, 0};
                break;
        }
    }
    GameObject& canvas = e.CreateObject("Canvas");
    canvas.AddComponent<ui::Canvas>();
    GameObject& bar = e.CreateObject("Bar", &canvas.transform());
    bar.AddComponent<ui::UIRect>()->sizeDelta = {300, 24};
    bar.AddComponent<ui::Image>()->color = {0.85f, 0.15f, 0.15f, 1};
    GameObject& label = e.CreateObject("Label", &canvas.transform());
    label.AddComponent<ui::UIRect>()->sizeDelta = {600, 60};
    label.AddComponent<ui::Text>()->text = "Objects drawn: " + std::to_string(n);
}

void BM_GreyboxFrame(benchmark::State& state) {
    if (!Context().ok()) {
        state.SkipWithError(("no OpenGL 3.3 context: " + Context().error()).c_str());
        return;
    }
    Engine e;
    physics::Install(e);
    ui::Install(e);
    render::Register();
    e.screenWidth = 1280;
    e.screenHeight = 720;
    auto& r = e.AddModule<render::GlRenderer>(e, false);
    r.UseOffscreenTarget();
    BuildScene(e, static_cast<int>(state.range(0)));
    e.Frame(0.02f);  // first frame builds the meshes and glyphs
    for (auto _ : state) {
        r.EndFrame();
        // Wait for the GPU, so the time is the frame's and not only the queueing.
        auto px = r.ReadPixels();
        benchmark::DoNotOptimize(px.data());
    }
    state.counters["drawCalls"] = r.lastStats().drawCalls;
    state.counters["instances"] = r.lastStats().instances;
    if (const char* out = std::getenv("RENDER_BENCH_PNG")) r.SavePng(out);
}
// The CPU side alone (no GPU needed): gathering the scene's draw list and building the UI's triangles.
void BM_GatherFrame(benchmark::State& state) {
    Engine e;
    physics::Install(e);
    ui::Install(e);
    render::InstallNullRenderer(e);
    BuildScene(e, static_cast<int>(state.range(0)));
    e.Frame(0.02f);
    render::SceneDraw scene;
    render::FontAtlas atlas;
    render::UiBuilder uiBuilder(atlas);
    for (auto _ : state) {
        render::CollectScene(e, scene);
        uiBuilder.Build(e);
        benchmark::DoNotOptimize(scene.items.data());
        benchmark::DoNotOptimize(uiBuilder.vertices().data());
    }
    state.counters["items"] = static_cast<double>(scene.items.size());
}
BENCHMARK(BM_GatherFrame)->Arg(100)->Arg(1000)->Arg(3000)->Unit(benchmark::kMicrosecond);

void BM_QuestPictures(benchmark::State& state) {
    const char* assets = std::getenv("LONGSHOT_ASSETS");
    render::UiPictures::Folder() = std::string(assets && *assets ? assets : "assets") + "/textures";
    for (auto _ : state) {
        render::UiPictures pictures;
        int placed = 0;
        for (int q = 0; q < 11; ++q) placed += pictures.Get("levels/quest" + std::to_string(q)) != nullptr;
        if (placed != 11) {
            state.SkipWithError("the quest pictures are not under assets/textures/levels");
            break;
        }
        benchmark::DoNotOptimize(pictures.pixels().data());
    }
}
BENCHMARK(BM_QuestPictures)->Unit(benchmark::kMillisecond);

BENCHMARK(BM_GreyboxFrame)->Arg(100)->Arg(1000)->Arg(3000)->Unit(benchmark::kMillisecond);

void BM_PaintSurfaces(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(render::PaintTextureLayers());
}
BENCHMARK(BM_PaintSurfaces)->Unit(benchmark::kMillisecond);

void BM_GroundShade(benchmark::State& state) {
    std::vector<render::GroundDisc> crowns;
    std::vector<render::GroundFootprint> feet;
    for (int i = 0; i < 200; ++i) crowns.push_back({-280 + (i * 37) % 560 * 1.0f, -280 + (i * 53) % 560 * 1.0f, 3.5f});
    for (int i = 0; i < 150; ++i) {
        const float x = -250 + (i * 61) % 500 * 1.0f, z = -250 + (i * 29) % 500 * 1.0f;
        feet.push_back({x, z, x + 12, z + 10});
    }
    const render::GroundShadeArea area{-300, -300, 600, 1024};
    for (auto _ : state) benchmark::DoNotOptimize(render::BakeGroundShade(area, crowns, feet));
}
BENCHMARK(BM_GroundShade)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
