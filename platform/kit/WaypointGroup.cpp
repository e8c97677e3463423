/*
 * Caches the child transforms as a numbered path when enabled, so children added or reordered
 * later appear only after another Refresh.
 */
#include "platform/kit/WaypointGroup.h"

namespace kit {

void WaypointGroup::Refresh() {
    wayPoints.clear();
    for (engine::GameObject* child : transform().children()) wayPoints.push_back(child->transform().ref());
}

engine::Ref<engine::Transform> WaypointGroup::Waypoint(int number) const {
    // Numbers run from 1 to the size; testing below 1 first keeps a negative from becoming huge in
    // the cast.
    if (number < 1 || static_cast<std::size_t>(number) > wayPoints.size()) return {};
    return wayPoints[number - 1];
}

void WaypointGroup::OnEnable() { Refresh(); }

void WaypointGroup::Describe(engine::Describer<WaypointGroup>& d) {
    d.field("wayPoints", &WaypointGroup::wayPoints);
    d.op("Refresh", &WaypointGroup::Refresh);
}

}  // namespace kit
