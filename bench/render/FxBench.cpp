// What the effects cost a frame: a small greybox view drawn offscreen at 1280 x 720, with N
// particles of every shape in it (near and far, as an impact, smoke and sparks leave them), against
// the same view with none. The difference of the two is the effects' share of the frame.
//   LP_NUM_THREADS=2 build/<dir>/bench/render/fx_bench --benchmark_min_time=2
// Also the CPU side alone: sorting and building the sprites' vertices.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/fx/FxSetup.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/render/FxDraw.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/OffscreenGl.h"
#include "platform/render/RenderSetup.h"

using namespace engine;

namespace {

render::OffscreenGl& Context() {
    static render::OffscreenGl gl;
    return gl;
}

struct Kind {
    const char* shape;
    bool streaks, additive;
    float size;
};
constexpr Kind kKinds[] = {{"Puff", false, false, 0.6f},
                           {"Chip", false, false, 0.05f},
                           {"Spark", true, true, 0.02f},
                           {"Droplet", true, false, 0.04f},
                           {"Glint", false, true, 0.15f}};

// A wall and a floor 10 to 100 m off; `n` particles in emitters spread along the view from 4 m
// out, or (`far`) 120 to 215 m off, where the town's chimneys smoke.
void BuildScene(Engine& e, int n, bool far) {
    GameObject& cam = e.CreateObject("Camera");
    cam.tag = "MainCamera";
    cam.transform().SetPosition({0, 1.7f, 0});
    cam.AddComponent<render::Camera>();
    GameObject& ground = e.CreateObject("Ground");
    ground.AddComponent<physics::BoxCollider>()->size = {200, 1, 200};
    ground.transform().SetPosition({0, -0.5f, 100});
    for (int i = 0; i < 20; ++i) {
        GameObject& w = e.CreateObject("Wall" + std::to_string(i));
        w.AddComponent<physics::BoxCollider>()->size = {6, 4, 1};
        w.transform().SetPosition({static_cast<float>(i % 5) * 8 - 16, 2, 10.0f + static_cast<float>(i / 5) * 25});
    }
    const int emitters = 20;
    for (int k = 0; k < emitters && n > 0; ++k) {
        GameObject& o = e.CreateObject("Emitter" + std::to_string(k));
        const float z = (far ? 120.0f : 4.0f) + static_cast<float>(k) * 5;
        o.transform().SetPosition({static_cast<float>(k % 5) * 3 - 6, far ? 12.0f : 1.5f, z});
        o.transform().SetRotation(Quat::Euler(-60, 0, 0));
        auto ps = o.AddComponent<fx::ParticleSystem>();
        const Kind& kind = far ? kKinds[0] : kKinds[static_cast<std::size_t>(k) % std::size(kKinds)];
        ps->shape = kind.shape;
        ps->streaks = kind.streaks;
        ps->additive = kind.additive;
        ps->startSize = far ? 1.0f : kind.size;
        ps->sizeOverLife = 3;
        ps->startLifetime = 1e6f;  // they hold still: the frame is what is measured
        ps->startSpeed = 2;
        ps->coneAngle = 40;
        ps->maxParticles = n;
        ps->Emit(n / emitters);
        ps->Simulate(0.3f);
        ps->startSpeed = 0;
    }
}

void BM_EffectsFrame(benchmark::State& state) {
    if (!Context().ok()) {
        state.SkipWithError(("no OpenGL 3.3 context: " + Context().error()).c_str());
        return;
    }
    Engine e;
    physics::Install(e);
    render::Register();
    fx::Register();
    e.screenWidth = 1280;
    e.screenHeight = 720;
    auto& r = e.AddModule<render::GlRenderer>(e, false);
    r.UseOffscreenTarget();
    BuildScene(e, static_cast<int>(state.range(0)), state.range(1) != 0);
    e.Frame(0.0f);
    for (auto _ : state) {
        r.EndFrame();
        auto px = r.ReadPixels();  // waits for the rasteriser
        benchmark::DoNotOptimize(px.data());
    }
    state.counters["drawCalls"] = r.lastStats().drawCalls;
}
// {particles, far}: none; the chimneys' smoke far off; a shot's burst, a fire fight, a worst case near.
BENCHMARK(BM_EffectsFrame)
    ->Args({0, 0})
    ->Args({60, 1})
    ->Args({100, 0})
    ->Args({400, 0})
    ->Args({1500, 0})
    ->Unit(benchmark::kMillisecond);

void BM_EffectsBuild(benchmark::State& state) {
    render::FxBatch batch;
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        const float f = static_cast<float>(i);
        batch.billboards.push_back({{f * 0.1f - 5, 1, 5 + f * 0.37f}, 0.3f, {1, 1, 1, 0.5f}, render::FxShape::Puff});
        if (i % 3 == 0)
            batch.streaks.push_back({{f * 0.1f, 1, 5 + f * 0.2f},
                                     {f * 0.1f, 1.1f, 5.1f + f * 0.2f},
                                     0.02f,
                                     {1, 0.8f, 0.4f, 1},
                                     render::FxShape::Spark,
                                     true});
    }
    std::vector<render::FxPass::Vertex> out;
    for (auto _ : state) {
        out.clear();
        render::FxPass::Build(batch, {0, 1.7f, 0}, {1, 0, 0}, {0, 1, 0}, out);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_EffectsBuild)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
