#pragma once
// Hands the ad network's events to the main thread. The network's worker Posts a piece of work;
// the ad layer Drains the queue once a frame on the main thread, where the work may touch the
// saved state and the ad objects. Thread-safe.
#include <functional>
#include <mutex>
#include <vector>

namespace ads {

class AdEventQueue {
public:
    void Post(std::function<void()> work);
    // Runs everything posted so far, in order (main thread). Work posted while draining waits for
    // the next drain. Returns how many ran.
    int Drain();
    bool empty() const;

private:
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> pending_;
};

}  // namespace ads
