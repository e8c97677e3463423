// Engine frame cost: per-component Update dispatch and per-routine resume.
//   build/release/bench/engine/engine_bench
#include <benchmark/benchmark.h>

#include "platform/engine/Engine.h"

using namespace engine;

namespace {

// The update is one multiply and one add, so the timed frame is mostly the engine reaching each
// component.
class Spinner : public Component {
    LS_COMPONENT(Spinner)
public:
    float angle = 0;
    void Update() override { angle += time().deltaTime() * 90.0f; }
};

class Ticker : public Component {
    LS_COMPONENT(Ticker)
public:
    long long ticks = 0;
    // The loop has no end, so the number of waiting routines stays at n for the whole run.
    Routine Tick() {
        for (;;) {
            co_await Wait(0);  // resumes every frame
            ++ticks;
        }
    }
};

// 10,000 components with an Update each, on 1,000 objects of 10 components.
void BM_ComponentUpdate(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Engine e;
    // n has to be a multiple of ten, or the counter below would divide by more components than
    // exist.
    for (int i = 0; i < n / 10; ++i) {
        GameObject& o = e.CreateObject("O" + std::to_string(i));
        for (int k = 0; k < 10; ++k) o.AddComponent<Spinner>();
    }
    // One frame runs untimed, so work done only on the first frame stays out of the figure.
    e.Frame(1.0f / 60.0f);
    for (auto _ : state) e.Frame(1.0f / 60.0f);
    // The rate is updates per second and kInvert flips it to seconds per update: 10,000 updates in
    // 50 us give 5e-9.
    state.counters["ns_per_component"] = benchmark::Counter(static_cast<double>(state.iterations()) * n,
                                                            benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ComponentUpdate)->Arg(10000)->Unit(benchmark::kMicrosecond);

// 10,000 routines waiting on Wait, each resumed once a frame.
void BM_RoutineResume(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Engine e;
    GameObject& o = e.CreateObject("Routines");
    auto t = o.AddComponent<Ticker>();
    // Every routine belongs to the one component, so they all add to the same ticks.
    for (int i = 0; i < n; ++i) t->StartRoutine(t->Tick(), "Tick");
    e.Frame(1.0f / 60.0f);
    for (auto _ : state) e.Frame(1.0f / 60.0f);
    state.counters["ns_per_resume"] = benchmark::Counter(static_cast<double>(state.iterations()) * n,
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RoutineResume)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
