/*
 * Runs an object along the children of waypoint, one target at a time. startMovingOnWayPoint()
 * sets the first target, Update steps towards it, and touching a waypoint trigger moves on to the
 * next. A set currentTarget is what keeps Update moving; Reset() clears it and passes the end of
 * the run to EvadeAI.
 */
#include "enemies/MyWayPointManager.h"

#include "enemies/EvadeAI.h"
#include "platform/physics/Collider.h"

namespace enemies {

void MyWayPointManager::Start() {
    // Speeds under 10 are raised, so a step is at least 0.1 units a frame, even with the default
    // of 0.
    if (speed < 10) speed = 10;
    if (followOnStart) startMovingOnWayPoint();
}

void MyWayPointManager::startMovingOnWayPoint() {
    if (!waypoint || waypoint->childCount() == 0) {
        engine::Log("Please assign a waypoint");
        return;
    }
    lastwaypoint = waypoint->childCount() - 1;
    // The run begins at waypointNum, which may be preset to start partway along; Reset() puts it
    // back to 0.
    currentTarget = waypoint->GetChild(waypointNum).ref();
}

void MyWayPointManager::Update() {
    if (!currentTarget || time().timeScale() <= 0) return;
    isMovingOnPoint = true;
    engine::Transform& self = transform();
    engine::Vec3 wp = currentTarget->position();
    // The waypoint itself is moved to the mover's height, so the mover looks level and its step
    // stays horizontal.
    currentTarget->SetPosition({wp.x, self.position().y, wp.z});
    self.LookAt(currentTarget->position());
    self.SetPosition(engine::Vec3::MoveTowards(self.position(), currentTarget->position(), speed / 100.0f));
}

void MyWayPointManager::OnTriggerEnter(physics::Collider& other) {
    // isMovingOnPoint is raised by Update, so a touch before the first moving frame does not
    // advance the run.
    if (!other.gameObject().CompareTag("WayPoint") || !isMovingOnPoint) return;
    long long frame = time().frameCount();
    if (&other.gameObject() == lastTouched_ && frame == lastTouchFrame_) return;
    lastTouched_ = &other.gameObject();
    lastTouchFrame_ = frame;
    if (waypointNum >= lastwaypoint) {
        // Set to -1 because changeTarget() adds one first. With three waypoints, touching at index
        // 2 gives -1, then 0, and a loop starts over.
        waypointNum = -1;
        if (!walkLoop) {
            Reset();
            return;
        }
    }
    changeTarget();
}

void MyWayPointManager::changeTarget() {
    waypointNum += 1;
    currentTarget = waypoint->GetChild(waypointNum).ref();
}

void MyWayPointManager::Reset() {
    waypointNum = 0;
    currentTarget = nullptr;
    isMovingOnPoint = false;
    if (auto evade = GetComponent<EvadeAI>())
        evade->stopEvading();
    else
        engine::LogWarning("MyWayPointManager on '" + gameObject().Path() + "' has no EvadeAI to stop");
}

void MyWayPointManager::Describe(engine::Describer<MyWayPointManager>& d) {
    d.field("waypoint", &MyWayPointManager::waypoint);
    d.field("waypointNum", &MyWayPointManager::waypointNum);
    d.field("lastwaypoint", &MyWayPointManager::lastwaypoint);
    d.field("isMovingOnPoint", &MyWayPointManager::isMovingOnPoint);
    d.field("speed", &MyWayPointManager::speed);
    d.field("followOnStart", &MyWayPointManager::followOnStart);
    d.field("walkLoop", &MyWayPointManager::walkLoop);
    d.field("currentTarget", &MyWayPointManager::currentTarget);
    d.op("startMovingOnWayPoint", &MyWayPointManager::startMovingOnWayPoint);
    d.op("stopMoving", &MyWayPointManager::stopMoving);
}

}  // namespace enemies
