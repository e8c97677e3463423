#pragma once
// Every character health in the scene, looked up a few times a second rather than by a walk of
// the whole scene each frame (the town holds thousands of objects). HUD pieces that follow the
// people of a mission keep one.
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/kit/CharacterHealth.h"

namespace kit {

class HealthCache {
public:
    // The healths, inactive objects included; refreshed when `refresh` seconds of unscaled time
    // have passed. Entries may test as none once their object is gone.
    const std::vector<engine::Ref<CharacterHealth>>& Get(engine::Engine& e, double refresh = 0.5) {
        const double now = e.time.unscaledTimeAsDouble();
        if (!filled_ || now >= nextScan_) {
            list_ = e.FindObjectsOfType<CharacterHealth>(true);
            nextScan_ = now + refresh;
            filled_ = true;
        }
        return list_;
    }

private:
    std::vector<engine::Ref<CharacterHealth>> list_;
    double nextScan_ = 0;
    bool filled_ = false;
};

// Adds `h` to `seen` unless it is there already; true when added. Held weakly and compared while
// alive, so a health made later where a destroyed one lay is not taken for it.
inline bool RememberOnce(std::vector<engine::Ref<CharacterHealth>>& seen, const engine::Ref<CharacterHealth>& h) {
    std::erase_if(seen, [](const engine::Ref<CharacterHealth>& r) { return !r; });
    for (const auto& r : seen)
        if (r.get() == h.get()) return false;
    seen.push_back(h);
    return true;
}

}  // namespace kit
