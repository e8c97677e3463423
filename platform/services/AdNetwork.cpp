/*
 * Runs ad events as queued jobs on one worker thread, timed by a clock that moves only when
 * AdvanceClock is called. Post files each job under its due time, and Run sleeps until the
 * earliest one is due or the network stops. WaitForDeliveries blocks the caller until no job is
 * due or running. One mutex guards the queue, the clock, the showing ad and the state PostEvent
 * reads from units; jobs run with it released, so a handler may call back into the network.
 */
#include "platform/services/AdNetwork.h"

#include <cmath>

#include "platform/services/AdUnit.h"
#include "platform/services/Analytics.h"

namespace services {

namespace {

std::mutex gSharedMutex;
std::shared_ptr<AdNetwork>& SharedSlot() {
    static std::shared_ptr<AdNetwork> network;
    return network;
}

}  // namespace

std::string AdEvent::ToString() const { return "Code: " + std::to_string(code) + ", Message: " + message; }

AdNetwork::AdNetwork(AdSettings settings) : settings_(std::move(settings)), fill_(settings_.seed) {
    // Started in the body, once every member is initialised, because Run locks the mutex and reads
    // the queue at once.
    worker_ = std::thread([this] { Run(); });
}

AdNetwork::~AdNetwork() {
    {
        std::lock_guard lock(mutex_);
        // Set under the lock so the worker cannot miss it between testing its condition and going
        // to sleep.
        stop_ = true;
    }
    wake_.notify_all();
    worker_.join();
}

std::shared_ptr<AdNetwork> AdNetwork::Shared() {
    std::lock_guard lock(gSharedMutex);
    auto& slot = SharedSlot();
    if (!slot) slot = std::make_shared<AdNetwork>(AdSettings::Load(Analytics::dataDir()));
    return slot;
}

void AdNetwork::SetShared(std::shared_ptr<AdNetwork> network) {
    std::shared_ptr<AdNetwork> old;
    {
        std::lock_guard lock(gSharedMutex);
        old = std::exchange(SharedSlot(), std::move(network));
    }
    // `old` stops its worker here, outside the lock, if nothing else holds it.
}

void AdNetwork::Initialize(std::function<void(const Adapters&)> done) {
    Adapters adapters{{"OfflineTestNetwork", !settings_.applicationId.empty()}};
    Post(0, [done = std::move(done), adapters] {
        if (done) done(adapters);
    });
}

std::shared_ptr<AdUnit> AdNetwork::CreateBanner(std::string unitId, AdSize size, AdPosition position, int x, int y) {
    std::lock_guard lock(mutex_);
    // The unit gets only a weak handle, so a unit kept in showing_ does not keep its network alive
    // in a cycle. The lock covers the serial counter, whose first value is 1.
    return std::make_shared<AdUnit>(weak_from_this(), ++nextSerial_, AdFormat::Banner, std::move(unitId), size,
                                    position, x, y);
}
std::shared_ptr<AdUnit> AdNetwork::CreateInterstitial(std::string unitId) {
    std::lock_guard lock(mutex_);
    return std::make_shared<AdUnit>(weak_from_this(), ++nextSerial_, AdFormat::Interstitial, std::move(unitId),
                                    AdSize{0, 0}, AdPosition::Custom, 0, 0);
}
std::shared_ptr<AdUnit> AdNetwork::CreateRewardedVideo(std::string unitId) {
    std::lock_guard lock(mutex_);
    return std::make_shared<AdUnit>(weak_from_this(), ++nextSerial_, AdFormat::RewardedVideo, std::move(unitId),
                                    AdSize{0, 0}, AdPosition::Custom, 0, 0);
}

void AdNetwork::AdvanceClock(double seconds) {
    // The negated test also turns away NaN, which would otherwise spoil every later due-time
    // comparison.
    if (!(seconds > 0) || !std::isfinite(seconds)) return;
    std::shared_ptr<AdUnit> earned;
    bool due = false;
    {
        std::lock_guard lock(mutex_);
        now_ += seconds;
        // The worker sleeps until a job is due: waking it on every frame only to find nothing is
        // most of an idle frame's cost.
        due = !jobs_.empty() && jobs_.begin()->first.first <= now_;
        if (showing_ && showing_->format_ == AdFormat::RewardedVideo && !showing_->earned_) {
            // With 0.3 s left, a 0.5 s step gives 0 rather than -0.2, and earned_ then keeps the
            // reward from being posted twice.
            showing_->remaining_ = std::max(0.0, showing_->remaining_ - seconds);
            if (showing_->remaining_ <= 0) {
                showing_->earned_ = true;
                earned = showing_;
            }
        }
    }
    if (earned) {
        // Posted only after the block above has released mutex_, since Post locks it again.
        PostEvent(earned, AdEvent::Earned());  // wakes the worker itself
    } else if (due) {
        wake_.notify_all();
    }
}

double AdNetwork::now() const {
    std::lock_guard lock(mutex_);
    return now_;
}

void AdNetwork::WaitForDeliveries() {
    std::unique_lock lock(mutex_);
    // busy_ covers a job already taken off the queue but still running. A handler must not call
    // this: its own job keeps busy_ set, so the wait would never end.
    idle_.wait(lock, [&] { return !busy_ && (jobs_.empty() || jobs_.begin()->first.first > now_); });
}

std::uint64_t AdNetwork::wakeups() const {
    std::lock_guard lock(mutex_);
    return wakeups_;
}

std::shared_ptr<AdUnit> AdNetwork::showing() const {
    std::lock_guard lock(mutex_);
    return showing_;
}

void AdNetwork::Post(double delay, std::function<void()> job) {
    {
        std::lock_guard lock(mutex_);
        // The sequence number keeps jobs with equal due times in posting order. At clock 2.0 a
        // delay of 0.5 is due at 2.5; a negative delay counts as 0.
        jobs_.emplace(std::make_pair(now_ + std::max(0.0, delay), nextJob_++), std::move(job));
    }
    wake_.notify_all();
}

void AdNetwork::PostEvent(const std::shared_ptr<AdUnit>& unit, const AdEvent& event, double delay) {
    // The job runs on this network's worker, which the destructor joins: `this` outlives it. (Taking
    // a shared handle here could make the worker drop the last one and join itself.)
    Post(delay, [this, unit, event] {
        AdUnit::Handler handler;
        {
            std::lock_guard lock(mutex_);
            if (unit->state_ == AdUnit::State::Destroyed) return;
            auto it = unit->handlers_.find(event.kind);
            // Looked up at delivery, so a handler replaced after posting is the one called; the
            // copy lets it run unlocked.
            if (it != unit->handlers_.end()) handler = it->second;
        }
        if (handler) handler(event);
    });
}

void AdNetwork::Run() {
    std::unique_lock lock(mutex_);
    while (true) {
        wake_.wait(lock, [&] {
            ++wakeups_;
            return stop_ || (!jobs_.empty() && jobs_.begin()->first.first <= now_);
        });
        // Tested before the queue is touched, so jobs still waiting at shutdown are dropped and an
        // empty queue is never read.
        if (stop_) break;
        auto node = jobs_.extract(jobs_.begin());
        busy_ = true;
        lock.unlock();
        node.mapped()();
        node = {};  // the job's captures die off the lock too
        lock.lock();
        busy_ = false;
        idle_.notify_all();
    }
    busy_ = false;
    idle_.notify_all();
}

}  // namespace services
