#pragma once
// One ad of the offline network (AdNetwork.h): a banner, an interstitial or a rewarded video.
// Calls come from the main thread; handlers run on the network's worker thread. An ad's state and
// handlers are guarded by its network's lock, so either thread may ask at any time.
//
// A full-screen ad opens with Show once it has loaded and ends with Close (its own close control).
// A rewarded video plays for the network's videoSeconds of network clock, then earns its reward;
// closed before that, it earns nothing. A destroyed ad delivers no more events.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/services/AdNetwork.h"

namespace services {

class AdUnit : public std::enable_shared_from_this<AdUnit> {
public:
    using Handler = std::function<void(const AdEvent&)>;
    enum class State { Idle, Loading, Loaded, FailedToLoad, Showing, Closed, Destroyed };

    AdUnit(std::weak_ptr<AdNetwork> network, std::uint64_t serial, AdFormat format, std::string unitId, AdSize size,
           AdPosition position, int x, int y);

    AdFormat format() const { return format_; }
    const std::string& unitId() const { return unitId_; }
    AdSize size() const { return size_; }
    AdPosition position() const { return position_; }
    // Custom position in density-independent pixels from the top-left corner.
    int x() const { return x_; }
    int y() const { return y_; }
    // Unique within its network; tells events of one ad from another's.
    std::uint64_t serial() const { return serial_; }

    // Attaches the handler of one event (replacing an earlier one).
    void On(AdEventKind kind, Handler handler);
    void Load(const AdRequest& request);
    bool IsLoaded() const;
    State state() const;
    // Banners: visible or not (drawn once loaded). Full-screen ads: Show opens a loaded ad.
    void Show();
    void Hide();
    bool visible() const;
    void Destroy();

    // The ad's own controls. Close ends a showing full-screen ad; Click opens a loaded, visible
    // banner's page and comes back (opening, then closed).
    void Close();
    void Click();
    // A showing rewarded video: seconds left before its reward (0 once earned).
    double remainingSeconds() const;
    bool rewardEarned() const;

private:
    friend class AdNetwork;
    // With the network's lock held.
    std::string PlacementName() const;
    std::weak_ptr<AdNetwork> network_;
    const std::uint64_t serial_;
    const AdFormat format_;
    const std::string unitId_;
    const AdSize size_;
    const AdPosition position_;
    const int x_, y_;
    std::map<AdEventKind, Handler> handlers_;
    State state_ = State::Idle;
    std::uint64_t loadGeneration_ = 0;
    bool visible_ = false;
    double remaining_ = 0;
    bool earned_ = false;
};

}  // namespace services
