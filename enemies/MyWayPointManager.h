#pragma once
// Moves its object (a fleeing enemy) straight from waypoint to waypoint of a path object, off the
// navigation mesh, by a fixed step per frame (`speed` / 100 units; held while the game is paused),
// and tells the evasion on the same object when a non-looping path has been run to its end.
// Waypoints are trigger volumes tagged "WayPoint" (layer 2, so sight rays pass them); touching any
// of them advances the run by one, once per waypoint even when several of the mover's colliders
// enter it in the same frame.
#include "platform/engine/Engine.h"

namespace enemies {

class MyWayPointManager : public engine::Component {
    LS_COMPONENT(MyWayPointManager)
public:
    engine::Ref<engine::Transform> waypoint;
    int waypointNum = 0;
    int lastwaypoint = 1;
    bool isMovingOnPoint = false;
    float speed = 0;
    bool followOnStart = false;
    bool walkLoop = false;
    engine::Ref<engine::Transform> currentTarget;

    void startMovingOnWayPoint();
    void stopMoving() { Reset(); }

    void Start() override;
    void Update() override;
    void OnTriggerEnter(physics::Collider& other) override;
    static void Describe(engine::Describer<MyWayPointManager>& d);

private:
    void Reset();
    void changeTarget();
    const engine::GameObject* lastTouched_ = nullptr;
    long long lastTouchFrame_ = -1;
};

}  // namespace enemies
