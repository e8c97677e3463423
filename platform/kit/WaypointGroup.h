#pragma once
// A patrol path: the children of this object, in child order.
#include <vector>

#include "platform/engine/Engine.h"

namespace kit {

class WaypointGroup : public engine::Component {
    LS_COMPONENT(WaypointGroup)
public:
    std::vector<engine::Ref<engine::Transform>> wayPoints;

    // Re-reads the children (done when enabled).
    void Refresh();
    // 1-based waypoint number n, or none.
    engine::Ref<engine::Transform> Waypoint(int number) const;

    void OnEnable() override;
    static void Describe(engine::Describer<WaypointGroup>& d);
};

}  // namespace kit
