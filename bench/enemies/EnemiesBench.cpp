// Whole enemies guarding, patrolling and attacking in one 200 x 200 m level with a navigation
// mesh, a few walls and a player: a third stand guard, a third patrol a four-point path, a third
// hunt the player. Reports the cost of one frame per enemy (perception rays, routines, agents with
// avoidance, animator, poser, physics step).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>

#include "enemies/AI.h"
#include "enemies/EnemiesSetup.h"
#include "platform/anim/Animator.h"
#include "platform/anim/HumanoidPoser.h"
#include "platform/audio/AudioSetup.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineInternal.h"
#include "platform/kit/CharacterHealth.h"
#include "platform/kit/KitSetup.h"
#include "platform/kit/NpcAttack.h"
#include "platform/kit/NpcRegistry.h"
#include "platform/kit/PlayerController.h"
#include "platform/kit/PlayerWalker.h"
#include "platform/kit/WaypointGroup.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavWorld.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsWorld.h"

using namespace engine;
using namespace physics;

// Every C++ allocation of the program is counted, so the bench can report those of a frame.
// (GCC takes the library's inlined new paired with this free for a mismatch; they are both ours.)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
namespace {
std::atomic<long long> gNews{0};
}  // namespace
void* operator new(std::size_t n) {
    gNews.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

// Makes a static box collider centred at c, where size holds full lengths, and marks it as input
// for the navigation mesh. The ground is centred at y = -0.5 with height 1, so its top face lies
// at y = 0.
GameObject& Box(Engine& e, const char* name, Vec3 c, Vec3 size) {
    GameObject& o = e.CreateObject(name);
    o.transform().localPosition = c;
    auto b = o.AddComponent<BoxCollider>();
    b->size = size;
    b->navigationStatic = true;
    return o;
}

struct Level {
    Engine engine;
    explicit Level(int enemies) {
        kit::Register();
        audio::Register();
        enemies::Register();
        physics::Install(engine);
        nav::Install(engine);
        engine.scenes.Register("Bench", [](Engine& e) {
            e.sceneSettings =
                json{{"navigation", {{"agentRadius", 0.4}, {"agentHeight", 1.8}, {"agentMaxClimb", 0.4}}}};
            Box(e, "Ground", {0, -0.5f, 0}, {200, 1, 200});
            for (int i = 0; i < 8; ++i) Box(e, "Wall", {-70.0f + 20 * i, 1, 15}, {8, 3, 0.5f});
        });
        EngineInternal::LoadNow(engine, "Bench");
        engine.CreateObject("NPC Manager").AddComponent<kit::NpcRegistry>();
        GameObject& player = engine.CreateObject("Player");
        player.tag = "Player";
        player.transform().localPosition = {0, 1, 0};
        auto cap = player.AddComponent<CapsuleCollider>();
        player.AddComponent<kit::PlayerController>();
        auto w = player.AddComponent<kit::PlayerWalker>();
        w->capsule = cap;
        w->SetEnabled(false);

        GameObject& path = engine.CreateObject("Path");
        for (Vec3 p : {Vec3{-60, 0, -60}, Vec3{60, 0, -60}, Vec3{60, 0, 60}, Vec3{-60, 0, 60}})
            engine.CreateObject("WP", &path.transform()).transform().SetPosition(p);
        auto group = path.AddComponent<kit::WaypointGroup>();
        group->Refresh();

        int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(enemies))));
        for (int i = 0; i < enemies; ++i) {
            GameObject& o = engine.CreateObject("Enemy");
            o.SetActive(false);
            o.transform().localPosition = {-90.0f + 180.0f * (i % side) / side, 0.9f,
                                           -90.0f + 180.0f * (i / side) / side};
            auto agent = o.AddComponent<nav::NavMeshAgent>();
            agent->radius = 0.35f;
            agent->baseOffset = 0.9f;
            auto a = o.AddComponent<anim::Animator>();
            a->states = {{"idle", 3, true, false},
                         {"walk", 1.1f, true, false},
                         {"run", 0.6f, true, false},
                         {"attack", 0.6f, false, false}};
            a->transitions = {{"attack", "", 0, "", "Attack"},
                              {"idle", "AnimState", 0, "", ""},
                              {"walk", "AnimState", 1, "", ""},
                              {"run", "AnimState", 2, "", ""}};
            o.AddComponent<anim::HumanoidPoser>();
            o.AddComponent<kit::CharacterHealth>();
            o.AddComponent<kit::NpcAttack>()->damage = 0;
            auto ai = o.AddComponent<enemies::AI>();
            ai->factionNum = 2;
            ai->eyeHeight = 0.7f;
            ai->attackRange = 40;
            if (i % 3 == 1) ai->waypointGroup = group;
            if (i % 3 == 2) ai->huntPlayer = true;
            for (const char* part : {"Head", "Torso", "Legs"}) {
                GameObject& p = engine.CreateObject(part, &o.transform());
                p.AddComponent<BoxCollider>()->size = {0.4f, 0.5f, 0.3f};
            }
            o.SetActive(true);
        }
        for (int f = 0; f < 120; ++f) engine.Frame(1.0f / 60.0f);  // past the start-up second
    }
};

// One timed frame, kept out of line so an instruction count can be taken of the frames alone:
//   valgrind --tool=callgrind --collect-atstart=no --toggle-collect='*TimedFrame*' enemies_bench ...
__attribute__((noinline)) void TimedFrame(Engine& e) { e.Frame(1.0f / 60.0f); }

void BM_EnemiesFrame(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Level level(n);
    const long long news = gNews.load();
    for (auto _ : state) TimedFrame(level.engine);
    state.counters["us_per_enemy_frame"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * n * 1e-6, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_frame"] =
        static_cast<double>(gNews.load() - news) /
        static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
}
BENCHMARK(BM_EnemiesFrame)->Arg(50)->Arg(500)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
