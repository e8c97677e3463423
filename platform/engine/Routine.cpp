/*
 * Runs coroutine routines on behalf of components, one step at a time. Start takes over the
 * coroutine frame and runs it at once up to its first wait. The awaiters note in the RoutineState
 * what is waited for, and ResumeDue later resumes the routines whose time, frame, predicate or
 * awaited routine has come. After a step, Resume checks whether the routine was stopped, threw,
 * ended or waits on another one. Finished states stay in routines_ until the end of a ResumeDue
 * pass.
 */
#include "Routine.h"

#include <algorithm>

#include "Component.h"
#include "Engine.h"
#include "Log.h"

namespace engine {

namespace {
// More awaits than this without a real suspension means a loop that never waits.
constexpr long long kMaxAwaitsWithoutSuspend = 100000;

// Suspend sets the counter back to 0, so the 100001st await without a suspension throws. The error
// surfaces at the co_await inside the routine; if it is not caught there, Resume logs it and ends
// the routine.
void CountAwait(Routine::Handle h) {
    if (++h.promise().awaitsSinceSuspend > kMaxAwaitsWithoutSuspend)
        throw ScriptError("routine never waits (stopped after " + std::to_string(kMaxAwaitsWithoutSuspend) +
                          " awaits in one step)");
}
void Suspend(Routine::Handle h, WaitKind kind) {
    RoutineState* s = h.promise().state;
    s->kind = kind;
    // ResumeDue's main loop skips a routine until the frame number is above this one: a wait of 0
    // seconds begun in frame 10 goes on in frame 11 at the earliest.
    s->suspendFrame = RoutineScheduler::Of(h).frame;
    h.promise().awaitsSinceSuspend = 0;
}
}  // namespace

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (h_) h_.destroy();
        h_ = o.h_;
        o.h_ = nullptr;
    }
    return *this;
}
Routine::~Routine() {
    if (h_) h_.destroy();
}

RoutineScheduler& RoutineScheduler::Of(Routine::Handle) { return Engine::Current().routines; }

// Runs the child's first step right here. Returning false lets the parent go on without a
// suspension, so a child that never waits costs no frame. The child shares the parent's owner, so
// StopAllOf reaches both.
bool Routine::ChildAwaiter::await_suspend(Handle h) {
    RoutineState* self = h.promise().state;
    auto& sched = RoutineScheduler::Of(h);
    started = sched.Start(std::move(child), *self->owner, self->name + "/child");
    if (!started || started->finished) return false;
    self->waitingOn = started;
    Suspend(h, WaitKind::Routine);
    return true;
}
void Routine::ChildAwaiter::await_resume() {}

bool RoutineHandle::done() const {
    // The pointer is weak: a state that is already gone counts as done.
    auto s = s_.lock();
    return !s || s->finished;
}
bool RoutineHandle::Awaiter::await_suspend(Routine::Handle h) {
    CountAwait(h);
    RoutineState* self = h.promise().state;
    self->waitingOn = target;
    Suspend(h, WaitKind::Routine);
    return true;
}
void RoutineHandle::Awaiter::await_resume() {}

void WaitAwaiter::await_suspend(Routine::Handle h) {
    RoutineState* s = h.promise().state;
    auto& sched = RoutineScheduler::Of(h);
    // Measured from the clock of the last ResumeDue pass: at game time 10.0, a wait of 0.5 wakes
    // at 10.5.
    s->wakeTime = (realtime ? sched.realTime : sched.gameTime) + seconds;
    Suspend(h, realtime ? WaitKind::Realtime : WaitKind::GameTime);
}
void WaitAwaiter::await_resume() {}
void NextFrameAwaiter::await_suspend(Routine::Handle h) { Suspend(h, WaitKind::Frame); }
void NextFrameAwaiter::await_resume() {}
bool UntilAwaiter::await_suspend(Routine::Handle h) {
    CountAwait(h);
    // An empty predicate still suspends, and ResumeDue then treats it as due in the next frame.
    if (predicate && predicate()) return false;
    h.promise().state->until = std::move(predicate);
    Suspend(h, WaitKind::Until);
    return true;
}
void UntilAwaiter::await_resume() {}

RoutineScheduler::~RoutineScheduler() { Clear(); }

std::shared_ptr<RoutineState> RoutineScheduler::Start(Routine routine, Component& owner, std::string name) {
    auto s = std::make_shared<RoutineState>();
    s->handle = routine.release();
    s->owner = &owner;
    s->name = std::move(name);
    s->handle.promise().state = s.get();
    routines_.push_back(s);
    ++live_[&owner];
    // Runs before the caller gets the state back, so the routine may already be finished on
    // return.
    Resume(s);
    return s;
}

void RoutineScheduler::DestroyFrame(RoutineState& s) {
    if (s.handle) {
        auto h = s.handle;
        // Cleared before destroy(), because destructors of the routine's locals may call back into
        // the scheduler and must not find the handle again.
        s.handle = nullptr;
        h.destroy();
    }
    s.until = nullptr;
    s.waitingOn.reset();
}

void RoutineScheduler::Finish(const std::shared_ptr<RoutineState>& s) {
    if (s->finished) return;
    s->finished = true;
    if (auto it = live_.find(s->owner); it != live_.end() && --it->second <= 0) live_.erase(it);
    s->kind = WaitKind::None;
    // A frame must not be destroyed while its code is executing.
    if (!s->running) DestroyFrame(*s);
    // Whoever waits on it goes on in this frame, without recursing into them from here.
    for (auto& w : s->waiters)
        if (auto ws = w.lock()) ready_.push_back(ws);
    s->waiters.clear();
}

void RoutineScheduler::Resume(const std::shared_ptr<RoutineState>& s) {
    if (s->finished || !s->handle) return;
    s->kind = WaitKind::None;
    s->until = nullptr;
    s->waitingOn.reset();
    s->running = true;
    auto h = s->handle;
    h.resume();
    s->running = false;
    // Comes before the error check, so an exception thrown after a stop is not logged.
    if (s->stopped) {
        DestroyFrame(*s);
        Finish(s);
        return;
    }
    if (h.promise().error) {
        std::string reason = "unknown error";
        try {
            std::rethrow_exception(h.promise().error);
        } catch (const std::exception& e) {
            reason = e.what();
        } catch (...) {
        }
        LogError(DescribeError(*s->owner, ("routine " + s->name).c_str(), reason.c_str()));
        Finish(s);
        return;
    }
    if (h.done()) {
        Finish(s);
        return;
    }
    // Registered here rather than in the awaiter, since waiters needs the shared state and the
    // awaiter has just a raw pointer. If the target is already finished, the routine goes straight
    // to ready_.
    if (s->kind == WaitKind::Routine) {
        if (s->waitingOn && !s->waitingOn->finished)
            s->waitingOn->waiters.push_back(s);
        else
            ready_.push_back(s);
    }
}

void RoutineScheduler::Stop(const std::shared_ptr<RoutineState>& s) {
    if (!s || s->finished) return;
    s->stopped = true;
    if (s->running) return;  // ends at its next wait
    Finish(s);
}
void RoutineScheduler::StopAllOf(const Component& owner) {
    if (!live_.count(&owner)) return;
    // By index and with a copied pointer: destroying a frame can run code that starts a routine
    // and reallocates routines_.
    for (std::size_t i = 0; i < routines_.size(); ++i) {
        auto s = routines_[i];
        if (s->owner == &owner && !s->finished) Stop(s);
    }
}
void RoutineScheduler::StopNamed(const Component& owner, const std::string& name) {
    // A trailing '*' matches by prefix: "fade*" stops "fade" and "fade/child", while "fade" leaves
    // the child alone. A lone "*" matches all of the owner's routines.
    bool prefix = !name.empty() && name.back() == '*';
    std::string stem = prefix ? name.substr(0, name.size() - 1) : name;
    for (std::size_t i = 0; i < routines_.size(); ++i) {
        auto s = routines_[i];
        if (s->owner != &owner || s->finished) continue;
        if (prefix ? s->name.rfind(stem, 0) == 0 : s->name == name) Stop(s);
    }
}

void RoutineScheduler::ResumeDue(double gt, double rt, long long f) {
    gameTime = gt;
    realTime = rt;
    frame = f;
    constexpr double kEps = 1e-9;
    // Routines started during the pass lie beyond n and wait for the next one.
    std::size_t n = routines_.size();
    for (std::size_t i = 0; i < n; ++i) {
        auto s = routines_[i];
        if (s->finished || s->suspendFrame >= f) continue;
        bool due = false;
        switch (s->kind) {
            case WaitKind::GameTime:
                due = gameTime + kEps >= s->wakeTime;
                break;
            case WaitKind::Realtime:
                due = realTime + kEps >= s->wakeTime;
                break;
            case WaitKind::Frame:
                due = true;
                break;
            case WaitKind::Until:
                try {
                    due = !s->until || s->until();
                } catch (const std::exception& e) {
                    LogError(DescribeError(*s->owner, ("routine " + s->name).c_str(), e.what()));
                    Finish(s);
                    continue;
                }
                break;
            case WaitKind::Routine:
                due = !s->waitingOn || s->waitingOn->finished;
                break;
            case WaitKind::None:
                break;
        }
        if (due) Resume(s);
    }
    // Routines whose awaited routine finished during this pass go on now.
    for (std::size_t guard = 0; !ready_.empty() && guard < 100000; ++guard) {
        auto s = ready_.back();
        ready_.pop_back();
        // Checked again because an entry can be stale: the loop above may have resumed the routine
        // already, and it may now wait for something else.
        if (!s->finished && s->kind == WaitKind::Routine && (!s->waitingOn || s->waitingOn->finished)) Resume(s);
    }
    std::erase_if(routines_, [](const std::shared_ptr<RoutineState>& s) { return s->finished; });
}

void RoutineScheduler::Clear() {
    auto all = std::move(routines_);
    routines_.clear();
    for (auto& s : all) {
        // Set before the frame goes, so a Stop or Resume called from a destructor ignores this
        // routine. Waiters are not queued.
        s->finished = true;
        DestroyFrame(*s);
    }
    ready_.clear();
    live_.clear();
}

}  // namespace engine
