/*
 * Carries out one touch's effects in a fixed order: objects on, objects off, then bound
 * operations, so an object in both lists is off when the operations run.
 */
#include "enemies/TouchEffects.h"

namespace enemies {

void RunTouchEffects(const engine::Component& trigger, const char* kind,
                     const std::vector<engine::Ref<engine::GameObject>>& enableObjects,
                     const std::vector<engine::Ref<engine::GameObject>>& disableObjects,
                     const std::vector<engine::OpBinding>& triggerEvents) {
    for (auto& o : enableObjects)
        if (o) o->SetActive(true);
    for (auto& o : disableObjects)
        if (o) o->SetActive(false);
    for (const auto& e : triggerEvents) {
        if (e.empty()) continue;
        // The try sits inside the loop, so a std::exception from one binding ends only that
        // binding.
        try {
            e.Invoke();
        } catch (const std::exception& ex) {
            engine::LogError(std::string(kind) + " on '" + trigger.gameObject().Path() + "': " + e.op + ": " +
                             ex.what());
        }
    }
}

}  // namespace enemies
