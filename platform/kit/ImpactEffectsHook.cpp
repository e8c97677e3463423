/*
 * Finds the scene's impact effects and remembers them, spacing out the searches while there are
 * none.
 */
#include "platform/kit/ImpactEffectsHook.h"

namespace kit {

ImpactEffectsHook* ImpactEffectsLink::Get() {
    if (found_) return found_.get();
    auto* e = engine::Engine::TryCurrent();
    if (!e) return nullptr;
    float now = e->time.unscaledTime();
    // `searched_` tells a real search time from the initial 0; without it a first call within the
    // clock's first second would be refused.
    if (searched_ && now < searchedAt_ + 1) return nullptr;
    searched_ = true;
    searchedAt_ = now;
    for (auto& h : e->FindObjectsOfType<ImpactEffectsHook>(true))
        if (h) {
            found_ = h;
            break;
        }
    return found_.get();
}

}  // namespace kit
