#pragma once
// Drives its object over the navigation mesh towards a destination: follows the mesh path's corners
// at up to `speed`, changing velocity by at most `acceleration` per second, turning at
// `angularSpeed`, slowing down over the last two radii before the destination, and keeping apart from other agents by
// their radii. Moving the object by code (or Warp) moves the agent there. The agent is on the mesh when its position
// lies within reach of a mesh polygon; an agent off the mesh neither plans nor moves.
#include "platform/engine/Engine.h"

namespace nav {

class NavWorld;

class NavMeshAgent : public engine::Component {
    LS_COMPONENT(NavMeshAgent)
public:
    NavMeshAgent();
    NavMeshAgent(const NavMeshAgent& other);  // settings only
    ~NavMeshAgent() override;

    float speed = 3.5f;           // m/s
    float angularSpeed = 120.0f;  // degrees per second
    float acceleration = 8.0f;    // m/s²
    float stoppingDistance = 0.0f;
    float radius = 0.5f;
    float height = 2.0f;
    float baseOffset = 0.0f;     // the object's pivot sits this far above the mesh
    bool updatePosition = true;  // write the position to the transform
    bool updateRotation = true;  // face the direction of travel
    // Stopped: the agent keeps its path but brakes to a halt and does not move along it.
    bool isStopped = false;

    // Plans a path to the point (the closest reachable point when the point itself cannot be
    // reached); a new destination while on the way re-plans. False, with a warning, when the agent
    // is disabled or off the mesh, or the point has no mesh within a few metres.
    bool SetDestination(engine::Vec3 target);
    engine::Vec3 destination() const { return destination_; }
    // A path is being followed (not yet arrived).
    bool hasPath() const { return hasPath_; }
    // The path to a new destination is still being searched (a few frames at most).
    bool pathPending() const;
    // Whether the last planned path reaches the destination itself.
    bool pathComplete() const { return pathComplete_; }
    // Distance left along the path; 0 when there is none.
    float remainingDistance() const;
    bool isOnNavMesh() const;
    engine::Vec3 velocity() const { return velocity_; }
    engine::Vec3 nextPosition() const { return position_; }
    // Moves the agent to a point on the mesh at once, dropping its path. False when off the mesh.
    bool Warp(engine::Vec3 position);
    void ResetPath();
    // Path corners still ahead (the first is the current position).
    const std::vector<engine::Vec3>& corners() const { return corners_; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    static void Describe(engine::Describer<NavMeshAgent>& d);

    // NavWorld side.
    struct State;
    State* state() const { return state_.get(); }

private:
    friend class NavWorld;
    std::unique_ptr<State> state_;
    engine::Vec3 destination_{};
    engine::Vec3 position_{};
    engine::Vec3 velocity_{};
    std::vector<engine::Vec3> corners_;
    bool hasPath_ = false;
    bool pathComplete_ = false;
};

}  // namespace nav
