#pragma once
// Routines: behaviour over time as C++20 coroutines returning Routine.
//
//   Routine LevelManager::HeadShotShhot() {
//       headShot->SetActive(true);
//       co_await Wait(3);            // game time: a time scale of 0 holds it
//       headShot->SetActive(false);
//   }
//
// Awaitables: Wait(seconds), WaitRealtime(seconds), NextFrame(), Until(predicate), a RoutineHandle
// (waits for that routine to finish) and a Routine (starts it on the same component and waits).
// Rules that keep routines safe:
//   - parameters are taken by value (a reference dangles after the first wait);
//   - no capturing lambda is itself a coroutine;
//   - an exception ends that routine only; it is logged with component and routine name;
//   - a routine resumes at most once per frame for timed, frame and predicate waits, so a loop
//     that waits can never hang the frame; one that awaits finished routines forever is stopped
//     and reported.
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/engine/Coroutine.h"

namespace engine {

class Component;
struct RoutineState;

class Routine {
public:
    struct promise_type {
        RoutineState* state = nullptr;
        std::exception_ptr error;
        long long awaitsSinceSuspend = 0;
        Routine get_return_object() { return Routine(co::coroutine_handle<promise_type>::from_promise(*this)); }
        co::suspend_always initial_suspend() noexcept { return {}; }
        co::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = co::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = nullptr; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    bool valid() const { return static_cast<bool>(h_); }
    Handle release() {
        Handle h = h_;
        h_ = nullptr;
        return h;
    }

    // co_await on a routine not yet started: start it on the awaiting routine's component, wait for it.
    struct ChildAwaiter;
    ChildAwaiter operator co_await() &&;

private:
    explicit Routine(Handle h) : h_(h) {}
    Handle h_ = nullptr;
};

struct Routine::ChildAwaiter {
    Routine child;
    std::shared_ptr<RoutineState> started;
    bool await_ready() const noexcept { return false; }
    bool await_suspend(Handle h);
    void await_resume();
};
inline Routine::ChildAwaiter Routine::operator co_await() && { return ChildAwaiter{std::move(*this), {}}; }

enum class WaitKind { None, GameTime, Realtime, Frame, Until, Routine };

struct RoutineState {
    Routine::Handle handle;
    Component* owner = nullptr;
    std::string name;
    WaitKind kind = WaitKind::None;
    double wakeTime = 0;
    long long suspendFrame = 0;
    std::function<bool()> until;
    std::shared_ptr<RoutineState> waitingOn;
    std::vector<std::weak_ptr<RoutineState>> waiters;
    bool finished = false;
    bool stopped = false;
    bool running = false;
};

// Handle to a started routine; none when the start was refused. Awaitable: waits for it to finish.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<RoutineState> s) : s_(std::move(s)) {}
    bool done() const;
    bool running() const { return !done(); }
    explicit operator bool() const { return !s_.expired(); }
    const std::weak_ptr<RoutineState>& state() const { return s_; }
    bool operator==(const RoutineHandle& o) const { return s_.lock() == o.s_.lock(); }

    struct Awaiter {
        std::shared_ptr<RoutineState> target;
        bool await_ready() const noexcept { return !target || target->finished; }
        bool await_suspend(Routine::Handle h);
        void await_resume();
    };
    Awaiter operator co_await() const { return Awaiter{s_.lock()}; }

private:
    std::weak_ptr<RoutineState> s_;
};

struct WaitAwaiter {
    double seconds;
    bool realtime;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume();
};
struct NextFrameAwaiter {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume();
};
struct UntilAwaiter {
    std::function<bool()> predicate;
    bool await_ready() const noexcept { return false; }
    bool await_suspend(Routine::Handle h);
    void await_resume();
};

// Seconds of scaled game time.
inline WaitAwaiter Wait(double seconds) { return {seconds, false}; }
// Seconds of unscaled time (for screens that run while the game is paused).
inline WaitAwaiter WaitRealtime(double seconds) { return {seconds, true}; }
inline NextFrameAwaiter NextFrame() { return {}; }
inline UntilAwaiter Until(std::function<bool()> predicate) { return {std::move(predicate)}; }

// Runs the routines of one engine. Owned by the Engine; behaviours use Component::StartRoutine.
class RoutineScheduler {
public:
    ~RoutineScheduler();
    std::shared_ptr<RoutineState> Start(Routine routine, Component& owner, std::string name);
    void Stop(const std::shared_ptr<RoutineState>& state);
    void StopAllOf(const Component& owner);
    void StopNamed(const Component& owner, const std::string& name);
    // Resumes every routine whose wait is over. Called once per frame after Update.
    void ResumeDue(double gameTime, double realTime, long long frame);
    // Stops everything (engine shutdown).
    void Clear();
    std::size_t count() const { return routines_.size(); }

    // Used by the awaitables.
    static RoutineScheduler& Of(Routine::Handle h);
    double gameTime = 0, realTime = 0;
    long long frame = 0;

private:
    void Resume(const std::shared_ptr<RoutineState>& s);
    void Finish(const std::shared_ptr<RoutineState>& s);
    void DestroyFrame(RoutineState& s);
    std::vector<std::shared_ptr<RoutineState>> routines_;
    std::vector<std::shared_ptr<RoutineState>> ready_;
    // Unfinished routines per owner, so stopping a component with none (every destroyed object's
    // components) costs nothing instead of a walk over every routine.
    std::unordered_map<const Component*, int> live_;
};

}  // namespace engine
