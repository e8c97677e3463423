#pragma once
// A path object: its children, in child order, are the waypoints. When play starts the list is
// rebuilt (and each waypoint's mesh hidden with `disableMeshOnRunTime`); with the debug view on the
// path is drawn, each leg green when clear and red when something blocks it.
#include <vector>

#include "platform/engine/Engine.h"

namespace enemies {

class DrawingWaypoint : public engine::Component {
    LS_COMPONENT(DrawingWaypoint)
public:
    bool drawWaypoints = true;
    bool disableMeshOnRunTime = false;
    std::vector<engine::Ref<engine::Transform>> wayPoints;

    void Start() override;
    void Update() override;
    static void Describe(engine::Describer<DrawingWaypoint>& d);

private:
    engine::Ref<engine::Transform> myTransform;
};

}  // namespace enemies
