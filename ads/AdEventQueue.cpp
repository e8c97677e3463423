/*
 * Passes closures between threads through one mutex-guarded vector: producers append under the
 * lock, and the consumer takes the whole vector out and runs it unlocked.
 */
#include "ads/AdEventQueue.h"

#include <exception>
#include <string>

#include "platform/engine/Log.h"

namespace ads {

void AdEventQueue::Post(std::function<void()> work) {
    std::lock_guard lock(mutex_);
    pending_.push_back(std::move(work));
}

int AdEventQueue::Drain() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(mutex_);
        // Swapping keeps the lock short and lets running work call Post on this queue without
        // deadlocking on the non-recursive mutex.
        batch.swap(pending_);
    }
    for (auto& work : batch) {
        // One faulty event must not swallow the others queued behind it.
        try {
            work();
        } catch (const std::exception& e) {
            engine::LogError(std::string("Ad event: ") + e.what());
        }
    }
    return static_cast<int>(batch.size());
}

bool AdEventQueue::empty() const {
    std::lock_guard lock(mutex_);
    return pending_.empty();
}

}  // namespace ads
