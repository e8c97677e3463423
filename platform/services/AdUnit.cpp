/*
 * Moves one ad through its states: Load enters Loading and posts a delayed job that draws the fill
 * and settles on Loaded or FailedToLoad, Show takes a loaded full-screen ad to Showing, and Close
 * ends it. Methods that read or change mutable state first lock the weak pointer to the network,
 * give up quietly if it is gone, and then work under the network's mutex. Events are posted, and
 * handlers called, after that mutex is let go. The network's showing_ slot admits one full-screen
 * ad at a time.
 */
#include "platform/services/AdUnit.h"

#include <random>

#include "platform/engine/Log.h"

namespace services {

AdUnit::AdUnit(std::weak_ptr<AdNetwork> network, std::uint64_t serial, AdFormat format, std::string unitId, AdSize size,
               AdPosition position, int x, int y)
    : network_(std::move(network)),
      serial_(serial),
      format_(format),
      unitId_(std::move(unitId)),
      size_(size),
      position_(position),
      x_(x),
      y_(y) {}

// Load also uses this text as the key for logging a refusal once, so two banners of the same size
// share one warning.
std::string AdUnit::PlacementName() const {
    switch (format_) {
        case AdFormat::Interstitial:
            return "interstitial";
        case AdFormat::RewardedVideo:
            return "rewarded video";
        case AdFormat::Banner:
            break;
    }
    return std::to_string(size_.width) + " x " + std::to_string(size_.height) + " banner";
}

void AdUnit::On(AdEventKind kind, Handler handler) {
    auto net = network_.lock();
    if (!net) return;
    std::lock_guard lock(net->mutex_);
    handlers_[kind] = std::move(handler);
}

void AdUnit::Load(const AdRequest&) {
    auto net = network_.lock();
    if (!net) return;
    std::string missing;
    std::uint64_t generation = 0;
    bool firstRefusal = false;
    {
        std::lock_guard lock(net->mutex_);
        // A loaded, failed or closed ad may load again, and a Load during Loading starts a newer
        // generation.
        if (state_ == State::Destroyed || state_ == State::Showing) return;
        if (net->settings_.applicationId.empty())
            missing = "no application id is set";
        else if (unitId_.empty())
            missing = "no ad unit id is set";
        if (!missing.empty()) {
            state_ = State::FailedToLoad;
            // insert reports true just for a new name, so the warning is logged once per placement
            // while the failure event is posted for each refused load.
            firstRefusal = net->refusalsLogged_.insert(PlacementName()).second;
        } else {
            state_ = State::Loading;
            earned_ = false;
            // Marks which load is current. After two quick loads the jobs carry 1 and 2; when job
            // 1 runs the counter is already 2, so it drops out and job 2 alone answers.
            generation = ++loadGeneration_;
        }
    }
    // Needs the ad to be owned by a shared_ptr. The job's copy keeps the ad alive until the answer
    // is due.
    auto self = shared_from_this();
    if (!missing.empty()) {
        if (firstRefusal)
            engine::LogWarning("Ad network: the " + PlacementName() + " will not load: " + missing +
                               " (LONGSHOT_AD_* in the environment or ads.json in the data folder)");
        net->PostEvent(self, AdEvent(AdEventKind::FailedToLoad, 1, "Invalid request: " + missing));
        return;
    }
    AdNetwork* n = net.get();  // the job runs on this network's worker, which outlives it
    net->Post(net->settings_.latency, [n, self, generation] {
        Handler handler;
        AdEvent e;
        {
            std::lock_guard lock(n->mutex_);
            // Destroy or a newer Load may have come during the latency. Returning before the draw
            // also means a dropped load uses up no number from fill_.
            if (self->state_ != State::Loading || self->loadGeneration_ != generation) return;
            // The draw lies in [0, 1), so a rate of 0 never fills; at a rate of 0.25 a draw of 0.1
            // fills and 0.3 does not.
            bool filled = std::uniform_real_distribution<double>(0.0, 1.0)(n->fill_) < n->settings_.fillRate;
            self->state_ = filled ? State::Loaded : State::FailedToLoad;
            e.kind = filled ? AdEventKind::Loaded : AdEventKind::FailedToLoad;
            if (!filled) {
                e.code = 3;
                e.message = "No fill";
            }
            auto it = self->handlers_.find(e.kind);
            // Copied under the lock but called after it, so a handler that calls Show or Load does
            // not run inside the lock those take.
            if (it != self->handlers_.end()) handler = it->second;
        }
        if (handler) handler(e);
    });
}

bool AdUnit::IsLoaded() const {
    auto net = network_.lock();
    if (!net) return false;
    std::lock_guard lock(net->mutex_);
    return state_ == State::Loaded;
}

AdUnit::State AdUnit::state() const {
    auto net = network_.lock();
    if (!net) return State::Destroyed;
    std::lock_guard lock(net->mutex_);
    return state_;
}

void AdUnit::Show() {
    auto net = network_.lock();
    if (!net) return;
    AdEvent e;
    {
        std::lock_guard lock(net->mutex_);
        if (state_ == State::Destroyed) return;
        // A banner's Show only sets the flag, so it may come before the load has finished.
        if (format_ == AdFormat::Banner) {
            visible_ = true;
            return;
        }
        if (state_ != State::Loaded) {
            e = AdEvent(AdEventKind::FailedToShow, 4,
                        state_ == State::Closed ? "The ad has already been shown" : "The ad is not ready");
        } else if (net->showing_) {
            // The refused ad stays Loaded and can be shown later.
            e = AdEvent(AdEventKind::FailedToShow, 4, "Another full-screen ad is showing");
        } else {
            state_ = State::Showing;
            // The slot shares ownership, so a showing ad lives on even if its creator drops it.
            net->showing_ = shared_from_this();
            remaining_ = net->settings_.videoSeconds;
            earned_ = false;
            e.kind = AdEventKind::Opening;
        }
    }
    net->PostEvent(shared_from_this(), e);
    // A video of no length has earned its reward as it opens.
    if (e.kind == AdEventKind::Opening && format_ == AdFormat::RewardedVideo) {
        bool earnNow = false;
        {
            std::lock_guard lock(net->mutex_);
            // Tested and set under one lock so the reward is claimed once. With videoSeconds at 0
            // it is earned here; at 5 this step posts nothing.
            if (remaining_ <= 0 && !earned_) earnNow = earned_ = true;
        }
        if (earnNow) net->PostEvent(shared_from_this(), AdEvent::Earned());
    }
}

void AdUnit::Hide() {
    auto net = network_.lock();
    if (!net) return;
    std::lock_guard lock(net->mutex_);
    visible_ = false;
}

bool AdUnit::visible() const {
    auto net = network_.lock();
    if (!net) return false;
    std::lock_guard lock(net->mutex_);
    return visible_ && state_ != State::Destroyed;
}

void AdUnit::Destroy() {
    auto net = network_.lock();
    if (!net) return;
    // Declared outside the locked block, so if the slot held the last reference the ad is
    // destroyed after the mutex is released.
    std::shared_ptr<AdUnit> released;
    {
        std::lock_guard lock(net->mutex_);
        state_ = State::Destroyed;
        visible_ = false;
        if (net->showing_.get() == this) released = std::exchange(net->showing_, nullptr);
    }
}

void AdUnit::Close() {
    auto net = network_.lock();
    if (!net) return;
    auto self = shared_from_this();
    std::shared_ptr<AdUnit> closed;
    {
        std::lock_guard lock(net->mutex_);
        // A second Close finds the state already Closed and posts no second event.
        if (state_ != State::Showing) return;
        state_ = State::Closed;
        if (net->showing_.get() == this) closed = std::exchange(net->showing_, nullptr);
    }
    net->PostEvent(self, AdEvent(AdEventKind::Closed));
}

void AdUnit::Click() {
    auto net = network_.lock();
    if (!net) return;
    {
        std::lock_guard lock(net->mutex_);
        // The state is left as it is, so a banner can be clicked again.
        if (format_ != AdFormat::Banner || state_ != State::Loaded || !visible_) return;
    }
    net->PostEvent(shared_from_this(), AdEvent(AdEventKind::Opening));
    net->PostEvent(shared_from_this(), AdEvent(AdEventKind::Closed));
}

double AdUnit::remainingSeconds() const {
    auto net = network_.lock();
    if (!net) return 0;
    std::lock_guard lock(net->mutex_);
    return state_ == State::Showing ? remaining_ : 0;
}

bool AdUnit::rewardEarned() const {
    auto net = network_.lock();
    if (!net) return false;
    std::lock_guard lock(net->mutex_);
    // Survives Close, so the result can be read afterwards; the next accepted Load or Show clears
    // it.
    return earned_;
}

}  // namespace services
