/*
 * Carries out what the kit asks of an NPC at death and during a bullet-camera shot, and draws its
 * senses for debugging. A freeze saves the walk speed, the agent's state and the movers that were
 * running, then switches them off. The release puts them back, though a dead NPC regains its walk
 * speed alone. The debug drawing reads the sight and target fields and changes none of them.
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

// ---------------------------------------------------------------- kit side

void AI::StopForDeath() {
    if (agent && agent->isActiveAndEnabled()) agent->isStopped = true;
    if (vocalFx) vocalFx->Stop();
    if (AnimatorComponent) AnimatorComponent->SetBool("Dead", true);
    // The dead raise no alarm: the mark over the head goes with him.
    alerted = false;
    if (alertCue_) alertCue_->SetActive(false);
}

void AI::FreezeForBulletCam() {
    // A second freeze must stop here: it would save the zeroed walkSpeed, and the release would
    // then leave the NPC unable to walk.
    if (frozenForBulletCam) return;
    frozenForBulletCam = true;
    frozenWalkSpeed_ = walkSpeed;
    walkSpeed = 0;
    cancelRotate = true;
    if (AnimatorComponent) AnimatorComponent->SetEnabled(false);
    // Remember just the movers that are enabled now, so that the release does not switch on one
    // that was already off.
    frozenMovers_.clear();
    if (auto evade = GetComponent<EvadeAI>(); evade && evade->isEnabled()) {
        evade->SetEnabled(false);
        frozenMovers_.push_back(Ref<engine::Component>(evade));
    }
    if (auto path = GetComponent<MyWayPointManager>(); path && path->isEnabled()) {
        path->SetEnabled(false);
        frozenMovers_.push_back(Ref<engine::Component>(path));
    }
    if (NPCAttackComponent) NPCAttackComponent->shotsLeft = 0;
    // Read before the agent is disabled below; afterwards the answer would be false whatever its
    // earlier state.
    frozenAgentEnabled_ = agent && agent->isEnabled();
    if (agent) {
        agent->isStopped = true;
        agent->SetEnabled(false);
    }
}

void AI::ReleaseFromBulletCam() {
    if (!frozenForBulletCam) return;
    frozenForBulletCam = false;
    walkSpeed = frozenWalkSpeed_;
    // Death during the freeze leaves the animator, the movers and the agent off. The saved mover
    // list is emptied by the next freeze.
    if (CharacterDamageComponent && CharacterDamageComponent->dead) return;  // the dead stay still
    if (AnimatorComponent) AnimatorComponent->SetEnabled(true);
    for (auto& m : frozenMovers_)
        if (m) m->SetEnabled(true);
    frozenMovers_.clear();
    if (agent && frozenAgentEnabled_) {
        agent->SetEnabled(true);
        agent->isStopped = false;
    }
}

void AI::DrawDebug() const {
    // The markers show with the debug view on (the windowed game's F3), for every enemy.
    if (!render::DebugDraw::enabled()) return;
    using render::DebugDraw;
    const engine::Color yellow{1, 0.92f, 0.02f, 1}, red{1, 0, 0, 1}, green{0, 1, 0, 1}, blue{0, 0.3f, 1, 1};
    Vec3 pos = transform().position();
    DebugDraw::WireSphere(pos, 0.2f, yellow);
    DebugDraw::WireSphere(pos + Vec3::up() * eyeHeight, 0.2f, red);
    Vec3 eye = pos + transform().up() * eyeHeight;
    // One linecast colours both the line and its end sphere: red if something lies between the eye
    // and the last seen position, green if not.
    bool blocked = physics::Physics::Linecast(eye, lastVisibleTargetPosition);
    DebugDraw::Line(eye, lastVisibleTargetPosition, blocked ? red : green);
    DebugDraw::WireSphere(lastVisibleTargetPosition, 0.2f, blocked ? red : green);
    if (target) DebugDraw::Line(eye, target->position() + transform().up() * targetEyeHeight, yellow);
    DebugDraw::WireSphere(eye + transform().forward() * 0.6f, 0.2f, green);
    float r = agent ? agent->radius : 0.5f;
    // Forward turned a quarter about the vertical, so the two blue spheres mark the agent's width
    // at eye level.
    Vec3 side = Quat::AngleAxis(-90, Vec3::up()) * transform().forward();
    DebugDraw::WireSphere(eye + side * r, 0.2f, blue);
    DebugDraw::WireSphere(eye - side * r, 0.2f, blue);
    // Ranges on the ground: sight and shooting.
    constexpr int kSteps = 32;
    // Each ring is 32 chords of 11.25 degrees. With shootRange 15, step 0 starts at (15, 0, 0) and
    // step 8 at about (0, 0, 15), relative to the NPC.
    for (float range : {attackRangeAmt, shootRange})
        for (int i = 0; i < kSteps; ++i) {
            float a0 = 6.2831853f * i / kSteps, a1 = 6.2831853f * (i + 1) / kSteps;
            DebugDraw::Line(pos + Vec3{std::cos(a0) * range, 0, std::sin(a0) * range},
                            pos + Vec3{std::cos(a1) * range, 0, std::sin(a1) * range},
                            range == shootRange ? red : yellow);
        }
    // The path the agent follows.
    if (agent) {
        const auto& c = agent->corners();
        // Written as i + 1 < size because size - 1 would wrap round on an empty path.
        for (std::size_t i = 0; i + 1 < c.size(); ++i) DebugDraw::Line(c[i], c[i + 1], blue);
    }
}

}  // namespace enemies
