#pragma once
// The offline ad network: no real network is reachable, so test ads are served here with the
// usual shape. A standard banner (320 x 50) at the top, a 300 x 250 rectangle at a custom position
// in density-independent pixels, interstitials and rewarded videos; each ad (AdUnit) loads, fails,
// opens, closes and earns its reward through events delivered on the network's worker thread,
// after a configurable latency and with a configurable fill rate (AdSettings).
//
// The network keeps its own clock: the game advances it once a frame by the unscaled frame time,
// so latencies and a video's length follow the frames the player sees (and headless runs, which
// time by frames, see the same). WaitForDeliveries lets the game take every event due by now
// before it drains them, so a run with the same inputs sees the same events in the same frames.
//
// Without an application id, or without an ad unit id, a load is refused: the network says why in
// the log once per placement and reports the failure to the ad's failed-to-load handler.
//
// Who calls what:
//   MediationManager (ads)  -> Shared, Initialize, Create*, AdvanceClock, WaitForDeliveries, and
//                              AdUnit's Load, Show, Hide, Destroy, IsLoaded; its handlers run on
//                              the worker thread and must hand their work to the main thread
//   TestAdView (ads)        -> showing, AdUnit's Close, Click, remainingSeconds (the test ad's own
//                              controls, drawn over the game)
//   tests                   -> SetShared with a network of their own settings
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <utility>

#include "platform/services/AdSettings.h"

namespace services {

class AdUnit;

enum class AdFormat { Banner, Interstitial, RewardedVideo };
enum class AdEventKind { Loaded, FailedToLoad, Opening, Closed, FailedToShow, EarnedReward };
// Where a banner sits: centred at the top, or at x, y density-independent pixels from the top-left.
enum class AdPosition { Top, Custom };

struct AdSize {
    int width = 320, height = 50;
    static constexpr AdSize Banner() { return {320, 50}; }
    static constexpr AdSize MediumRectangle() { return {300, 250}; }
    bool operator==(const AdSize&) const = default;
};

// A load's request: no keywords and no targeting; every load takes a fresh one.
struct AdRequest {};

struct AdEvent {
    AdEvent() = default;
    explicit AdEvent(AdEventKind k, int c = 0, std::string m = {}) : kind(k), code(c), message(std::move(m)) {}
    // The reward event a finished video sends.
    static AdEvent Earned() {
        AdEvent e(AdEventKind::EarnedReward);
        e.rewardType = "Reward";
        e.rewardAmount = 1;
        return e;
    }

    AdEventKind kind = AdEventKind::Loaded;
    // Why a load or a show failed: 1 invalid request (an id is missing), 3 no fill, 4 not ready.
    int code = 0;
    std::string message;
    // The earned reward (type and amount), as a network reports it.
    std::string rewardType;
    double rewardAmount = 0;
    // The failure's text form: "Code: 3, Message: No fill".
    std::string ToString() const;
};

class AdNetwork : public std::enable_shared_from_this<AdNetwork> {
public:
    // Adapter name -> whether it is ready.
    using Adapters = std::map<std::string, bool>;

    explicit AdNetwork(AdSettings settings);
    ~AdNetwork();
    AdNetwork(const AdNetwork&) = delete;
    AdNetwork& operator=(const AdNetwork&) = delete;

    // The game's network, made on first use from AdSettings::Load(the analytics data folder).
    static std::shared_ptr<AdNetwork> Shared();
    // Replaces it (tests); nullptr makes the next Shared() build a fresh one from the settings.
    static void SetShared(std::shared_ptr<AdNetwork> network);

    const AdSettings& settings() const { return settings_; }

    // Reports every adapter's state to `done`, on the worker thread.
    void Initialize(std::function<void(const Adapters&)> done);
    std::shared_ptr<AdUnit> CreateBanner(std::string unitId, AdSize size, AdPosition position, int x = 0, int y = 0);
    std::shared_ptr<AdUnit> CreateInterstitial(std::string unitId);
    std::shared_ptr<AdUnit> CreateRewardedVideo(std::string unitId);

    // Moves the network's clock (main thread, once a frame): loads answer and videos play on.
    void AdvanceClock(double seconds);
    double now() const;
    // Blocks until every event due by now has been handed to its handler.
    void WaitForDeliveries();
    // The full-screen ad showing now, or nullptr.
    std::shared_ptr<AdUnit> showing() const;
    std::thread::id workerThread() const { return worker_.get_id(); }
    // How often the worker has woken to look for due jobs (it sleeps while none is due).
    std::uint64_t wakeups() const;

private:
    friend class AdUnit;
    // Runs `job` on the worker once the clock has passed now + delay (jobs keep their order).
    void Post(double delay, std::function<void()> job);
    // Posts `event` to `unit`'s handler, unless the unit is destroyed by the time it is delivered.
    void PostEvent(const std::shared_ptr<AdUnit>& unit, const AdEvent& event, double delay = 0);
    void Run();

    const AdSettings settings_;
    mutable std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::map<std::pair<double, std::uint64_t>, std::function<void()>> jobs_;
    std::uint64_t nextJob_ = 0, nextSerial_ = 0, wakeups_ = 0;
    double now_ = 0;
    bool busy_ = false, stop_ = false;
    std::mt19937_64 fill_;
    std::shared_ptr<AdUnit> showing_;
    std::set<std::string> refusalsLogged_;
    std::thread worker_;
};

}  // namespace services
