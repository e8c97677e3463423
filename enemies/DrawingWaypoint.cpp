/*
 * Start takes the child transforms into wayPoints, while Update reads the children afresh each
 * frame, so the drawing does not depend on that list and follows children moved or added during
 * play.
 */
#include "enemies/DrawingWaypoint.h"

#include "platform/physics/Physics.h"
#include "platform/render/DebugDraw.h"
#include "platform/render/MeshRenderer.h"

namespace enemies {

void DrawingWaypoint::Start() {
    myTransform = transform().ref();
    // The list is also a described field, so entries it already holds are dropped before the
    // children are added; otherwise they would stand in it twice.
    wayPoints.clear();
    for (engine::GameObject* child : transform().children()) {
        if (disableMeshOnRunTime)
            if (auto mesh = child->GetComponent<render::MeshRenderer>()) mesh->SetEnabled(false);
        wayPoints.push_back(child->transform().ref());
    }
}

void DrawingWaypoint::Update() {
    if (!drawWaypoints || !render::DebugDraw::enabled()) return;
    std::vector<engine::Transform*> points;
    for (engine::GameObject* child : transform().children()) points.push_back(&child->transform());
    const engine::Color red{1, 0, 0, 1}, green{0, 1, 0, 1};
    for (std::size_t i = 0; i < points.size(); ++i) {
        engine::Vec3 p = points[i]->position();
        render::DebugDraw::WireSphere(p, 0.3f, red);
        // The path is open: four children give three legs, and the last point gets a sphere only.
        if (i + 1 < points.size()) {
            engine::Vec3 q = points[i + 1]->position();
            render::DebugDraw::Line(p, q, physics::Physics::Linecast(p, q) ? red : green);
        }
    }
}

void DrawingWaypoint::Describe(engine::Describer<DrawingWaypoint>& d) {
    d.field("drawWaypoints", &DrawingWaypoint::drawWaypoints);
    d.field("disableMeshOnRunTime", &DrawingWaypoint::disableMeshOnRunTime);
    d.field("wayPoints", &DrawingWaypoint::wayPoints);
}

}  // namespace enemies
