/*
 * Turns requests on one agent into calls on the shared Detour crowd and answers questions about
 * its path. SetDestination, Warp and ResetPath change the crowd's target at once, while position,
 * velocity and corners are refreshed later by NavWorld::UpdateAgents. The link between the two is
 * state_->crowdIndex, which is -1 while the agent is off the mesh, so it is tested before the
 * crowd is used. OnEnable registers the agent with the current world; OnDisable and the destructor
 * take it out again.
 */
#include "NavMeshAgent.h"

#include <cmath>

#include "NavInternal.h"

namespace nav {

NavMeshAgent::NavMeshAgent() : state_(std::make_unique<State>()) {}
// The copy gets a fresh State, so it starts unregistered, outside the crowd and without a path
// even when the source is on its way somewhere.
NavMeshAgent::NavMeshAgent(const NavMeshAgent& o)
    : engine::Component(o),
      speed(o.speed),
      angularSpeed(o.angularSpeed),
      acceleration(o.acceleration),
      stoppingDistance(o.stoppingDistance),
      radius(o.radius),
      height(o.height),
      baseOffset(o.baseOffset),
      updatePosition(o.updatePosition),
      updateRotation(o.updateRotation),
      isStopped(o.isStopped),
      state_(std::make_unique<State>()) {}
NavMeshAgent::~NavMeshAgent() {
    // NavWorld's destructor clears `registered` on its agents, so an agent that outlives the world
    // does not call into it here.
    if (state_ && state_->registered)
        if (auto* w = NavWorld::Current()) w->Unregister(*this);
}

namespace {
bool Finite(engine::Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
}  // namespace

bool NavMeshAgent::isOnNavMesh() const {
    if (!isActiveAndEnabled() || state_->crowdIndex < 0) return false;
    NavWorld* w = NavWorld::Current();
    if (!w || !w->impl().crowd) return false;
    const dtCrowdAgent* ag = w->impl().crowd->getAgent(state_->crowdIndex);
    // An agent in the crowd can also be in the invalid or off-mesh-connection state; only walking
    // counts.
    return ag && ag->active && ag->state == DT_CROWDAGENT_STATE_WALKING;
}

bool NavMeshAgent::SetDestination(engine::Vec3 target) {
    if (!Finite(target)) {
        engine::LogError("NavMeshAgent.SetDestination on '" + ObjectPath() + "': the point is not a finite vector");
        return false;
    }
    if (!isOnNavMesh()) {
        engine::LogWarning("NavMeshAgent.SetDestination on '" + ObjectPath() +
                           "': the agent is disabled or not on a navigation mesh");
        return false;
    }
    NavWorld::Impl& m = NavWorld::Current()->impl();
    dtPolyRef ref;
    engine::Vec3 q;
    if (!m.NearestDestination(target, ref, q)) {
        engine::LogWarning("NavMeshAgent.SetDestination on '" + ObjectPath() + "': no navigation mesh near (" +
                           std::to_string(target.x) + ", " + std::to_string(target.y) + ", " +
                           std::to_string(target.z) + ")");
        return false;
    }
    if (!m.PlanRoute(*this, ref, q)) return false;
    // The snapped mesh point is stored, not the caller's target, so destination() can differ from
    // what was asked for.
    destination_ = q;
    hasPath_ = true;
    pathComplete_ = false;
    state_->wantsTarget = true;
    return true;
}

bool NavMeshAgent::pathPending() const {
    if (!hasPath_ || state_->crowdIndex < 0) return false;
    NavWorld* w = NavWorld::Current();
    if (!w || !w->impl().crowd) return false;
    if (!state_->route.empty()) return false;  // the path was found; the crowd is only handed its legs
    const dtCrowdAgent* ag = w->impl().crowd->getAgent(state_->crowdIndex);
    return ag && ag->targetState != DT_CROWDAGENT_TARGET_VALID && ag->targetState != DT_CROWDAGENT_TARGET_FAILED &&
           ag->targetState != DT_CROWDAGENT_TARGET_NONE;
}

float NavMeshAgent::remainingDistance() const {
    if (!hasPath_) return 0;
    // Until UpdateAgents has filled the corners, the straight line to the destination stands in
    // for the path length. With corners (0,0,0), (3,0,0), (3,0,4) the sum below is 3 + 4 = 7,
    // against 5 in a straight line.
    if (corners_.size() < 2) return engine::Vec3::Distance(position_, destination_);
    float d = 0;
    for (std::size_t i = 1; i < corners_.size(); ++i) d += engine::Vec3::Distance(corners_[i - 1], corners_[i]);
    return d;
}

bool NavMeshAgent::Warp(engine::Vec3 p) {
    if (!Finite(p)) {
        engine::LogError("NavMeshAgent.Warp on '" + ObjectPath() + "': the point is not a finite vector");
        return false;
    }
    NavWorld* w = NavWorld::Current();
    if (!w || !isActiveAndEnabled()) return false;
    NavWorld::Impl& m = w->impl();
    // AddToCrowd returns at once for an agent that still has a crowd index, so the removal comes
    // first. The path goes before the re-add too, or wantsTarget would make it request the old
    // destination again.
    m.RemoveFromCrowd(*this);
    hasPath_ = false;
    state_->wantsTarget = false;
    state_->ClearRoute();
    corners_.clear();
    m.AddToCrowd(*this, p);
    if (state_->crowdIndex < 0) return false;
    transform().SetPosition(position_ + engine::Vec3{0, baseOffset, 0});
    // Recording what the transform now holds keeps the next UpdateAgents from taking this warp for
    // a move by code and adding the agent a second time.
    state_->written = transform().position() - engine::Vec3{0, baseOffset, 0};
    state_->hasWritten = true;
    return true;
}

void NavMeshAgent::ResetPath() {
    hasPath_ = false;
    state_->wantsTarget = false;
    state_->ClearRoute();
    corners_.clear();
    NavWorld* w = NavWorld::Current();
    if (w && w->impl().crowd && state_->crowdIndex >= 0) w->impl().crowd->resetMoveTarget(state_->crowdIndex);
}

void NavMeshAgent::OnEnable() {
    if (auto* w = NavWorld::Current()) w->Register(*this);
}
void NavMeshAgent::OnDisable() {
    // A disabled agent drops its path, as a stopped-and-disabled enemy does.
    hasPath_ = false;
    // AddToCrowd reads this flag; left set, enabling the agent again would resume the old
    // destination.
    state_->wantsTarget = false;
    state_->ClearRoute();
    corners_.clear();
    velocity_ = {};
    if (auto* w = NavWorld::Current()) w->Unregister(*this);
}
void NavMeshAgent::OnDestroy() {}

// Describes the same ten settings that the copy constructor copies; a new setting belongs in both
// lists.
void NavMeshAgent::Describe(engine::Describer<NavMeshAgent>& d) {
    d.field("speed", &NavMeshAgent::speed);
    d.field("angularSpeed", &NavMeshAgent::angularSpeed);
    d.field("acceleration", &NavMeshAgent::acceleration);
    d.field("stoppingDistance", &NavMeshAgent::stoppingDistance);
    d.field("radius", &NavMeshAgent::radius);
    d.field("height", &NavMeshAgent::height);
    d.field("baseOffset", &NavMeshAgent::baseOffset);
    d.field("updatePosition", &NavMeshAgent::updatePosition);
    d.field("updateRotation", &NavMeshAgent::updateRotation);
    d.field("isStopped", &NavMeshAgent::isStopped);
    d.op("ResetPath", &NavMeshAgent::ResetPath);
}

}  // namespace nav
