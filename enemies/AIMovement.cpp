/*
 * Moves and turns the body and keeps its animation and footsteps in time. TravelToPoint sends the
 * agent off and hands its speed to SetSpeed, which picks the pose and sets stepInterval. The yaw
 * and footstep routines loop alongside and read that value to tell moving from standing.
 * RotateTowards halts the agent and leaves it halted; a later TravelToPoint sets it going again.
 */
#include <cmath>

#include "enemies/AI.h"
#include "enemies/EvadeAI.h"
#include "enemies/MyWayPointManager.h"
#include "platform/kit/Captions.h"
#include "platform/kit/Difficulty.h"
#include "platform/kit/NpcAttack.h"
#include "platform/kit/NpcRegistry.h"
#include "platform/kit/NpcSpawner.h"
#include "platform/kit/PlayerLocator.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/render/DebugDraw.h"
#include "platform/render/DebugDrawView.h"

namespace enemies {

using engine::Quat;
using engine::Transform;
using engine::Vec3;

// ---------------------------------------------------------------- body

void AI::TravelToPoint(Vec3 position) {
    // An unfinished attack holds the NPC in place: the request is dropped, not queued, so the
    // caller has to ask again.
    if (!attackFinished || frozenForBulletCam || !agent || !agent->isActiveAndEnabled()) return;
    agent->SetDestination(position);
    agent->isStopped = false;
    agent->speed = speedAmt;
    SetSpeed(speedAmt);
}

void AI::SetSpeed(float speed) {
    bool path = agent && agent->hasPath();
    // walkSpeed is the threshold between the gaits. With walkSpeed 1, a speed of 6 gives state 2
    // and a speed of 1 gives state 1; without a path, either falls through to standing.
    if (speed > walkSpeed && path) {
        SetAnimState(2);
        stepInterval = runStepTime;
    } else if (speed > 0 && path) {
        SetAnimState(1);
        stepInterval = walkStepTime;
    } else {
        // Idle waits until the attack is over and attackTime has passed, so that it does not
        // replace the attack's pose. The -1 below still stops the footsteps at once.
        if (attackFinished && attackTime < Now()) SetAnimState(0);
        stepInterval = -1;
    }
}

engine::Routine AI::RotateTowards(Vec3 position, float rotationSpeed, float turnTimer, bool attacking) {
    float start = Now();
    SetSpeed(0);
    if (agent) agent->isStopped = true;
    while (Now() < start + turnTimer && !cancelRotate && !frozenForBulletCam && !fleeing) {
        turning = true;
        Transform* t = target.get();
        Transform* lean = LeanPoint();
        if (pursueTarget && lean) {
            position = lean->position();
        } else if (t && attacking &&
                   ((playerTransform && t == playerTransform.get()) ||
                    (TargetAIComponent && TargetAIComponent->brainActive()))) {
            lastVisibleTargetPosition = t->position() + t->up() * targetEyeHeight;
        } else {
            lastVisibleTargetPosition = position;
        }
        Vec3 here = transform().position();
        float dx = lastVisibleTargetPosition.x - here.x;
        float dz = lastVisibleTargetPosition.z - here.z;
        if (dx == 0 || dz == 0) break;
        Quat want = Quat::LookRotation(Vec3{dx, 0, dz});
        // Each frame covers a share of the angle that is left, so the turn slows as it nears the
        // goal: speed 5 at 0.02 s a frame closes a tenth of it.
        Quat r = Quat::Slerp(transform().rotation(), want, rotationSpeed * time().deltaTime());
        // Keep the yaw alone, so the body stays upright.
        transform().SetRotation(Quat::Euler(0, r.eulerAngles().y, 0));
        co_await engine::NextFrame();
    }
    turning = false;
    // The cancel request is used up here; left set, it would end the next turn before its first
    // frame.
    cancelRotate = false;
}

engine::Routine AI::UpdateModelYaw() {
    for (;;) {
        float want = stepInterval > 0 ? movingYaw : idleYaw;
        // At 180 degrees a second, a change from 0 to 90 takes half a second. It turns the model
        // under the root, so the NPC's own facing is unaffected.
        yawAmt = engine::Mathf::MoveTowards(yawAmt, want, time().deltaTime() * 180);
        if (objectWithAnims) objectWithAnims->localRotation = Quat::Euler(0, yawAmt, 0);
        co_await engine::NextFrame();
    }
}

engine::Routine AI::PlayFootSteps() {
    for (;;) {
        if (!footSteps.empty() && stepInterval > 0 && footstepsFx && footstepsFx->isActiveAndEnabled()) {
            footstepsFx->pitch = 1;
            footstepsFx->volume = footStepVol;
            const auto& clip = footSteps[random().Range(0, static_cast<int>(footSteps.size()))];
            if (clip) footstepsFx->PlayOneShot(clip);
            if (clip) kit::PostCaption(kit::CaptionCue::Footsteps, transform().position());
        }
        // Every pass has to yield, or the loop would hang the game. Standing still, it looks again
        // each frame, so the first step sounds promptly; a change of gait counts after the current
        // wait.
        if (stepInterval > 0)
            co_await engine::Wait(stepInterval);
        else
            co_await engine::NextFrame();
    }
}

engine::Ref<Transform> AI::PickNextWaypoint(const Ref<Transform>& /*currentWaypoint*/, int n) {
    if (!waypointGroup) throw engine::ScriptError("PickNextWaypoint without a waypoint group");
    const auto& list = waypointGroup->wayPoints;
    auto at = [&](int i) -> Ref<Transform> {
        if (i < 0 || i >= static_cast<int>(list.size()))
            throw engine::ScriptError("waypoint " + std::to_string(i) + " is outside the group");
        return list[static_cast<std::size_t>(i)];
    };
    // Goes to and fro along the list by index: with four waypoints the order is 0, 1, 2, 3, 2, 1,
    // 0. The group needs at least two, since both turning points step to a neighbour.
    int c = static_cast<int>(list.size());
    if (n < 0) {
        // A waypoint missing from the list: start again from the first, walking forwards.
        countBackwards = false;
        return at(0);
    }
    if (countBackwards) {
        if (n != 0) return at(n - 1);
        countBackwards = false;
        return at(1);
    }
    if (n < c - 1) return at(n + 1);
    countBackwards = true;
    return at(n - 1);
}

void AI::InitializeAnim() {
    // The first call turns animInit on, which drops the routines' pace to one frame; the second
    // turns it off. Later calls leave it off, because animInitialized stays set.
    if (animInit || animInitialized) {
        animInit = false;
    } else {
        animInit = true;
        animInitialized = true;
    }
}

}  // namespace enemies
