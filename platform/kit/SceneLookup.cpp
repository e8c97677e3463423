/*
 * Logs an error naming both objects when a lookup meant for one component finds two, a single time
 * for each kind and pair of object paths.
 */
#include "platform/kit/SceneLookup.h"

namespace kit::detail {

void ReportTwo(std::string_view what, const engine::Component& first, const engine::Component& second) {
    // Once per pair: the lookup runs every frame.
    static std::set<std::string> told;
    std::string key = std::string(what) + '|' + first.ObjectPath() + '|' + second.ObjectPath();
    if (!told.insert(key).second) return;
    engine::LogError("the scene has two " + std::string(what) + ": '" + first.ObjectPath() + "' and '" +
                     second.ObjectPath() + "'; the first serves");
}

}  // namespace kit::detail
