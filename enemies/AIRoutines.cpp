/*
 * Drives an NPC through coroutines that hand control to one another. StandWatch and Patrol are the
 * calm loops; when a target is seen or heard they await AttackTarget, which in turn awaits Shoot,
 * so the outer loop sleeps until the inner one returns. Patrol turns into StandWatch by starting
 * it and returning. The routines share target, the hearing flags, timeout, startPosition, and the
 * pair attackFinished and attackTime, which hold back movement and animation around a shot.
 * CommandNPC and GoToPosition mainly set flags and startPosition, which the calm loops read on
 * their next step.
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

// ---------------------------------------------------------------- routines

void AI::UpdateAttackRange() { attackRangeAmt = Now() < attackedTime + 6 ? 6 * attackRange : attackRange; }

// Called on each step of the calm loops. The flag is set only after the pairs were made, so a
// player who is not active yet, or has no capsule, is tried again on the next step.
void AI::PlayerCollisionSetup() {
    if (collisionState || !playerObj || !playerObj->activeInHierarchy() || !HasCapsule()) return;
    for (auto& c : colliders)
        if (c) physics::Physics::IgnoreCollision(*c, *FPSWalker->capsule, true);
    collisionState = true;
}

void AI::Halt() {
    speedAmt = 0;
    if (agent) agent->isStopped = true;
    SetSpeed(0);
    // Shoot puts attackTime 2 seconds past the shot; until then the attack pose must not be
    // overwritten with the idle state.
    if (attackFinished && attackTime < Now()) SetAnimState(0);
}

// Keeps a gap to the player with some slack between running and walking. With pickNextDestDist 2
// the NPC stands within 2 units and runs beyond 4; between the two it keeps its speed until 2
// seconds after it was last beyond 4, then walks.
void AI::FollowStep(bool initAnim) {
    if (!playerTransform) {
        Halt();
        return;
    }
    float p = Vec3::Distance(playerTransform->position(), transform().position());
    if (p <= pickNextDestDist) {
        Halt();
        return;
    }
    if (p > 2 * pickNextDestDist) {
        speedAmt = runSpeed;
        lastRunTime = Now();
    } else if (Now() > lastRunTime + 2) {
        speedAmt = walkSpeed;
    }
    if (initAnim) InitializeAnim();
    TravelToPoint(playerTransform->position());
}

engine::Routine AI::StandWatch() {
    for (;;) {
        if (huntPlayer) {
            SpawnNPC();
            co_return;
        }
        UpdateAttackRange();
        PlayerCollisionSetup();
        CanSeeTarget();
        if ((target && targetVisible) || heardPlayer || heardTarget) {
            // Awaited, not just started: two loops giving the agent destinations at once would
            // work against each other.
            co_await StartRoutine(AttackTarget(), "AttackTarget");
        } else if (NPCRegistryComponent) {
            NPCRegistryComponent->FindClosestTarget(gameObject(), *this, transform().position(), attackRangeAmt,
                                                    factionNum);
        }
        if (attackTime < Now()) {
            // An order to run somewhere outranks following. Without one, an NPC that does not
            // follow walks back to startPosition, its guard post.
            if (!followPlayer || orderedMove) {
                float h = Vec3::Distance(startPosition, transform().position());
                if (h > pickNextDestDist) {
                    speedAmt = orderedMove ? runSpeed : walkSpeed;
                    InitializeAnim();
                    TravelToPoint(startPosition);
                } else {
                    Halt();
                }
            } else {
                FollowStep(true);
            }
        }
        if (animInit)
            co_await engine::NextFrame();
        else
            co_await engine::Wait(0.3);
    }
}

engine::Routine AI::Patrol() {
    for (;;) {
        if (huntPlayer) {
            SpawnNPC();
            co_return;
        }
        // The handover starts StandWatch and returns at once, so a single calm loop stays in
        // charge of the NPC.
        if (!curWayPoint || !waypointGroup) {
            StartRoutine(StandWatch(), "StandWatch");
            co_return;
        }
        Vec3 w = curWayPoint->position();
        float d = Vec3::Distance(w, transform().position());
        const auto& list = waypointGroup->wayPoints;
        // Stays -1 when the current waypoint is not in the list; if it is listed twice, the later
        // index wins. With patrolOnce and four points, index 3 ends the patrol on arrival instead
        // of picking a next point.
        int i = -1;
        for (int k = 0; k < static_cast<int>(list.size()); ++k)
            if (list[k].get() == curWayPoint.get()) i = k;
        bool finish = false;
        if (patrolOnce && i == static_cast<int>(list.size()) - 1) {
            finish = d < pickNextDestDist;
        } else if (d < pickNextDestDist && !frozenForBulletCam) {
            if (list.size() == 1) {
                finish = true;
            } else {
                // w was read before this pick, so the current step still steers to the point just
                // reached and the new one is used from the next step on.
                curWayPoint = PickNextWaypoint(curWayPoint, i);
                if (spawned) walkOnPatrol = true;
            }
        }
        if (finish) {
            speedAmt = 0;
            // StandWatch guards startPosition, so without this the NPC would leave the last
            // waypoint for its old post.
            startPosition = w;
            StartRoutine(StandWatch(), "StandWatch");
            co_return;
        }
        UpdateAttackRange();
        PlayerCollisionSetup();
        CanSeeTarget();
        if ((target && targetVisible) || heardPlayer || heardTarget) {
            co_await StartRoutine(AttackTarget(), "AttackTarget");
        } else {
            if (NPCRegistryComponent)
                NPCRegistryComponent->FindClosestTarget(gameObject(), *this, transform().position(), attackRangeAmt,
                                                        factionNum);
            if (attackTime < Now()) {
                // Following alone goes after the player; an order alone runs to startPosition and
                // then becomes StandWatch; in the other cases the route goes on.
                if (!orderedMove && followPlayer) {
                    FollowStep(false);
                } else if (!orderedMove || followPlayer) {
                    speedAmt = walkOnPatrol ? walkSpeed : runSpeed;
                    TravelToPoint(w);
                } else if (Vec3::Distance(startPosition, transform().position()) > pickNextDestDist) {
                    speedAmt = runSpeed;
                    TravelToPoint(startPosition);
                } else {
                    Halt();
                    StartRoutine(StandWatch(), "StandWatch");
                    co_return;
                }
            }
        }
        co_await engine::Wait(0.3);
    }
}

// One pass checks that the target still counts, speaks, moves or turns, and shoots if the aim
// allows. Returning gives control back to the calm loop that awaited it, while a hunter keeps
// looping.
engine::Routine AI::AttackTarget() {
    for (;;) {
        if (time().timeSinceLevelLoad() < 1) co_await engine::Wait(1);
        // Nobody charges or shoots while the player reads the briefing.
        while (HeldBeforeStart()) {
            if (agent && agent->isActiveAndEnabled()) agent->isStopped = true;
            SetSpeed(0);
            co_await engine::Wait(0.2);
        }
        bool lost = !target || (TargetAIComponent && !TargetAIComponent->brainActive() && !huntPlayer);
        if (lost) {
            // The hearing flags must be cleared before returning, or the calm loop would start
            // this routine again on its next step.
            TargetAIComponent = nullptr;
            timeout = 0;
            heardPlayer = false;
            heardTarget = false;
            damaged = false;
            if (!huntPlayer) co_return;
            // A hunter has no guard routine behind it: it takes the player up again next step.
            target = playerTransform;
            if (animInit)
                co_await engine::NextFrame();
            else
                co_await engine::Wait(0.3);
            continue;
        }
        float now = Now();
        // Taunts wait until the alert line has been spoken, or run without it if there is none.
        // The alert also stamps lastTauntTime, so a taunt cannot follow before tauntDelay has
        // passed.
        if (now > lastTauntTime + tauntDelay && random().Value() < tauntChance && (alertTaunt || alertSnds.empty()) &&
            !tauntSnds.empty()) {
            PlayVoice(tauntSnds[random().Range(0, static_cast<int>(tauntSnds.size()))], tauntVol);
            lastTauntTime = now;
        }
        if (!alertTaunt && !alertSnds.empty()) {
            PlayVoice(alertSnds[random().Range(0, static_cast<int>(alertSnds.size()))], alertVol);
            kit::PostCaption(kit::CaptionCue::Alert, transform().position());
            lastTauntTime = now;
            alertTaunt = true;
        }
        float dist = Vec3::Distance(transform().position(), target->position());
        if (huntPlayer) {
            InitializeAnim();
            target = playerTransform;
            speedAmt = runSpeed;
            if (playerTransform) TravelToPoint(playerTransform->position());
        } else {
            if (heardPlayer && IsPlayerOrLean(target.get())) {
                InitializeAnim();
                speedAmt = runSpeed;
                SearchTarget(lastVisibleTargetPosition);
            }
            if (heardTarget) {
                InitializeAnim();
                speedAmt = runSpeed;
                SearchTarget(lastVisibleTargetPosition);
            }
            // A target out of sight range is dropped, unless a shot or a fight was heard: then the
            // NPC goes to look, and its hearing flag stays set until the search times out.
            const bool searching = (heardPlayer && IsPlayerOrLean(target.get())) || heardTarget;
            if (dist > attackRangeAmt && !searching) {
                target = nullptr;
                speedAmt = walkSpeed;
                co_return;
            }
        }
        if (target) {
            Transform* lean = LeanPoint();
            // Refreshed on each pass that has a target, before the sight check, so it holds the
            // present position even while the target is hidden.
            lastVisibleTargetPosition =
                pursueTarget && lean ? lean->position() : target->position() + target->up() * targetEyeHeight;
        }
        CanSeeTarget();
        now = Now();
        if (targetVisible && target) {
            // Each sighting renews the search time: a target last seen at second 10 is given up at
            // 16, once no shot is under way.
            timeout = now + 6;
            if (dist > shootRange) {
                if (!huntPlayer) SearchTarget(lastVisibleTargetPosition);
            } else {
                if (!turning) StartRoutine(RotateTowards(lastVisibleTargetPosition, 20, 2, true), "RotateTowards");
                speedAmt = 0;
                SetSpeed(0);
                if (agent) agent->speed = 0;
            }
            InitializeAnim();
            speedAmt = runSpeed;
            Vec3 eye = transform().position() + transform().up() * eyeHeight;
            Vec3 dir = lastVisibleTargetPosition - eye;
            // Only the horizontal direction counts for the aim. A target 10 units ahead and 10 up
            // would be 45 degrees off for an NPC facing it on level ground, but is 0 once
            // flattened.
            dir.y = 0;
            float a = Vec3::Angle(transform().forward(), dir);
            if (dist < shootRange && a < shootAngle) {
                if (attackFinished && !frozenForBulletCam) {
                    co_await StartRoutine(Shoot(), "Shoot");
                } else {
                    speedAmt = 0;
                    SetSpeed(0);
                    if (agent) agent->isStopped = true;
                }
            }
        } else if (!huntPlayer && attackFinished) {
            if (timeout <= now) {
                heardPlayer = false;
                heardTarget = false;
                // Rearms the alert line, so the next contact opens with it again.
                alertTaunt = false;
                speedAmt = 0;
                SetSpeed(0);
                if (agent) agent->isStopped = true;
                target = nullptr;
                co_return;
            }
            InitializeAnim();
            speedAmt = runSpeed;
            SetSpeed(runSpeed);
            SearchTarget(lastVisibleTargetPosition);
        }
        if (animInit)
            co_await engine::NextFrame();
        else
            co_await engine::Wait(0.3);
    }
}

// Holds attackFinished false from the first line to the last, which keeps SearchTarget from moving
// the NPC meanwhile. With delayShootTime 0.3, reactionScale 1 and shotDuration 1, the shot goes
// off at 0.3 seconds and the routine ends between 1.6 and 2.35.
engine::Routine AI::Shoot() {
    attackFinished = false;
    speedAmt = 0;
    SetSpeed(0);
    if (agent) agent->isStopped = true;
    SetAnimState(3);
    if (AnimatorComponent && !fleeing) AnimatorComponent->SetTrigger("Attack");
    // The aim before the shot is the enemy's reaction: quicker on Hard, slower on Easy.
    co_await engine::Wait(delayShootTime * kit::CurrentDifficulty(prefs()).reactionScale);
    // A shot that cannot go off still ends as a shot, so the NPC is never stuck mid-attack.
    if (!NPCAttackComponent) {
        engine::LogError("AI on '" + gameObject().Path() + "' has no NpcAttack to shoot with");
    } else if (!frozenForBulletCam) {
        // An exception leaving the coroutine here would skip the lines that set attackFinished
        // again, and the NPC would not attack or search any more.
        try {
            NPCAttackComponent->Fire();
        } catch (const std::exception& e) {
            engine::LogError("AI on '" + gameObject().Path() + "': the shot failed: " + e.what());
        }
    }
    if (cancelAttackTaunt && vocalFx) vocalFx->Stop();
    attackTime = Now() + 2;
    co_await engine::Wait(delayShootTime + random().Range(shotDuration, shotDuration + 0.75f));
    attackFinished = true;
    SetAnimState(0);
}

// Sends the NPC to where its target is now; the argument is not used. Hunters are left out because
// AttackTarget steers them itself.
void AI::SearchTarget(Vec3 /*position*/) {
    if (!attackFinished) return;
    Transform* t = target.get();
    bool npcTarget = TargetAIComponent && TargetAIComponent->brainActive();
    if (!IsPlayerOrLean(t) && !npcTarget) {
        // Neither the player nor an active NPC: a timeout of 0 lets AttackTarget give up on its
        // next pass without sight of the target.
        timeout = 0;
        damaged = false;
        return;
    }
    if (!huntPlayer && t) {
        speedAmt = runSpeed;
        TravelToPoint(t->position());
    }
}

// One use does two things: it switches between follow and stay, at most once per half second, and
// it counts quick repeats towards a joke.
void AI::CommandNPC() {
    float now = Now();
    // Follow and stay lines keep quiet while a joke plays: one of 4 seconds begun at second 20
    // blocks them until 24 has passed.
    auto jokeFree = [&] { return !jokeFx || jokePlaying + jokeFx->length() < now; };
    if (factionNum == 1 && followOnUse && now > commandedTime + 0.5f) {
        orderedMove = false;
        cancelRotate = false;
        commandedTime = now;
        if (attackFinished && !turning && playerTransform)
            StartRoutine(RotateTowards(playerTransform->position(), 10, 2, false), "RotateTowards");
        if (followPlayer) {
            if ((stayFx1 || stayFx2) && jokeFree()) PlayVoice(random().Value() > 0.5f ? stayFx1 : stayFx2, vocalVol);
            // Makes the present spot the guard post; otherwise the NPC would walk back to its
            // former one.
            startPosition = transform().position();
            followPlayer = false;
        } else {
            if ((followFx1 || followFx2) && jokeFree())
                PlayVoice(random().Value() > 0.5f ? followFx1 : followFx2, vocalVol);
            followPlayer = true;
        }
    }
    if (jokeFx && factionNum == 1 && followOnUse) {
        float base;
        if (jokeCount != 0) {
            base = talkedTime;
        } else {
            talkedTime = now;
            base = now;
        }
        // Each quick use moves the half-second window on. With jokeActivate 3, the fourth use in a
        // row plays the joke; a pause of half a second or more sets the count to 0, and that late
        // use is not counted.
        if (now < base + 0.5f) {
            talkedTime = now;
            ++jokeCount;
            if (jokeCount <= jokeActivate) return;
            PlayVoice(jokeFx2 && random().Value() <= 0.5f ? jokeFx2 : jokeFx, vocalVol);
            jokePlaying = now;
            jokeCount = 0;
        } else {
            jokeCount = 0;
        }
    }
}

// Only stores the destination; the calm loops do the moving. With runToPos false it just shifts
// the guard post, so an NPC that follows the player keeps following.
void AI::GoToPosition(Vec3 position, bool runToPos) {
    startPosition = position;
    orderedMove = runToPos;
    cancelRotate = true;
}

}  // namespace enemies
