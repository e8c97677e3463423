/*
 * Runs an NPC as a set of routines that share one target and one navigation agent. SpawnNPC stops
 * whatever is running and starts one of three lives: hunting the player, patrolling waypoints or
 * guarding a spot. Guard and patrol look around in steps through CanSeeTarget and wait on
 * AttackTarget while there is contact, and AttackTarget in turn waits on Shoot. Movement orders go
 * through TravelToPoint, which uses the speedAmt set beforehand and refuses while attackFinished
 * is false. OnEnable has to gather the components before any routine starts, and Start adds the
 * registry.
 */
#include "enemies/AI.h"

#include <cmath>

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

namespace {

// Climbs from t to the top of its hierarchy, so a collider on a child limb counts as part of root,
// and root counts as part of itself. A null root matches nothing.
bool InHierarchy(const Transform* t, const Transform* root) {
    if (!root) return false;
    for (const Transform* p = t; p; p = p->parent())
        if (p == root) return true;
    return false;
}

// Sight rays test these five layers only, so a collider on another layer neither blocks the view
// nor counts as hitting the target.
constexpr int kSearchMask = (1 << 0) | (1 << 10) | (1 << 11) | (1 << 13) | (1 << 20);  // 1059841

}  // namespace

float AI::Now() const { return time().time(); }

bool AI::HasCapsule() const { return FPSWalker && FPSWalker->capsule; }

// Without a player capsule this is 0, and the aim offsets built from it shrink to nothing.
float AI::CapsuleHeight() const { return HasCapsule() ? FPSWalker->capsuleHeight() : 0.0f; }

Vec3 AI::EyePoint() const { return transform().position() + upVec * eyeHeight; }

// The aim point lies a quarter of the capsule height above the player's position: 0.5 for a
// capsule of 2. Without a player it is the world origin, so callers check playerTransform first.
Vec3 AI::PlayerAimPoint() const {
    if (!playerTransform) return {};
    return playerTransform->position() + upVec * (CapsuleHeight() * 0.25f);
}

Transform* AI::LeanPoint() const {
    if (!FPSWalker || !FPSWalker->leanObj) return nullptr;
    return &FPSWalker->leanObj->transform();
}

// Compares the transforms themselves. Another child of the player does not count as the player
// here.
bool AI::IsPlayerOrLean(const Transform* t) const {
    if (!t) return false;
    if (playerTransform && t == playerTransform.get()) return true;
    Transform* lean = LeanPoint();
    return lean && t == lean;
}

// The states used here are 0 standing, 1 walking, 2 running and 3 shooting.
void AI::SetAnimState(int state) {
    if (AnimatorComponent) AnimatorComponent->SetInteger("AnimState", state);
}

// An empty clip or a missing or disabled source is silently ignored, so callers can pass optional
// clips unchecked. The pitch varies a little each time, which keeps repeated lines from sounding
// identical.
void AI::PlayVoice(const audio::AudioClipRef& clip, float volume) {
    if (!clip || !vocalFx || !vocalFx->isActiveAndEnabled()) return;
    vocalFx->volume = volume;
    vocalFx->pitch = random().Range(0.94f, 1.0f);
    vocalFx->spatialBlend = 1.0f;
    vocalFx->PlayOneShot(clip);
}

// Runs in OnEnable and again in Start, because the player may not be there yet when the NPC is
// enabled. The player references are overwritten even with nothing, while PlayerWeaponsComponent
// keeps its old value if no weapon object is found.
void AI::FindPlayer() {
    kit::PlayerLocator::Found found = kit::PlayerLocator::Find();
    if (!found) {
        // A scene without a player camera locator or rig: the object tagged "Player" and the weapon
        // inventory below it answer the same questions.
        if (engine::GameObject* p = engine().FindWithTag("Player")) {
            found.playerObj = p->ref();
            if (auto inv = p->GetComponentInChildren<kit::WeaponInventory>(true)) found.weaponObj = inv->gameObject().ref();
        }
    }
    playerObj = found.playerObj;
    playerTransform = playerObj ? playerObj->transform().ref() : Ref<Transform>();
    FPSWalker = playerObj ? playerObj->GetComponent<kit::PlayerWalker>() : Ref<kit::PlayerWalker>();
    if (found.weaponObj) PlayerWeaponsComponent = found.weaponObj->GetComponentInChildren<kit::WeaponInventory>(true);
}

// ---------------------------------------------------------------- start-up

void AI::OnEnable() {
    myTransform = transform().ref();
    upVec = Vec3::up();
    startPosition = transform().position();
    timeout = 0;
    // -16 stands for "not hit yet". It keeps the 6-second tests after a hit false even at time 0,
    // and copying it to seenAttackedTime_ stops Update from playing a hit animation for it.
    attackedTime = -16;
    seenAttackedTime_ = attackedTime;
    // Makes the joke count as long finished at time 0: for a 4-second clip jokePlaying is -8, and
    // -8 + 4 is already in the past. Otherwise the first spoken answers would be held back.
    if (jokeFx) jokePlaying = -2 * jokeFx->length();
    // The colliders are collected again below, so the pairs with the player's capsule have to be
    // set up again as well.
    collisionState = false;
    // Nothing is left half-done from an earlier life.
    attackFinished = true;
    turning = false;
    cancelRotate = false;

    // Builds a 3D source for an NPC whose scene data has none. It is stored in the field, so
    // enabling the NPC again reuses it rather than adding another.
    auto makeSource = [this](float volume) {
        auto s = gameObject().AddComponent<audio::AudioSource>();
        s->volume = volume;
        s->spatialBlend = 1.0f;
        s->pitch = 1;
        s->maxDistance = 10;
        s->playOnAwake = false;
        s->loop = false;
        return s;
    };
    if (!footstepsFx) footstepsFx = makeSource(footStepVol);
    if (!vocalFx) vocalFx = makeSource(vocalVol);

    searchMask = kSearchMask;
    // With no separate model the NPC's own transform stands in, and SpawnNPC then leaves out
    // UpdateModelYaw, which would otherwise overwrite the rotation of the body itself.
    if (!objectWithAnims) objectWithAnims = transform().ref();
    AnimatorComponent = objectWithAnims->gameObject().GetComponent<anim::Animator>();

    FindPlayer();
    render::DebugDrawView::Ensure();  // F3 in the window shows the enemies' sight lines, ranges and paths
    NPCAttackComponent = GetComponent<kit::NpcAttack>();
    CharacterDamageComponent = GetComponent<kit::CharacterHealth>();
    agent = GetComponent<nav::NavMeshAgent>();
    if (agent) {
        agent->speed = runSpeed;
        agent->acceleration = 60;
    }
    colliders = gameObject().GetComponentsInChildren<engine::Collider>(true);
    attackRangeAmt = attackRange;
    SetAnimState(0);

    // An NPC marked as spawned starts no routine here or in Start. It stays idle until SpawnNPC is
    // called on it.
    if (!spawned) {
        // Scene objects are enabled before the scene's navigation mesh is built: their first spawn
        // waits for the start step, when the agent stands on the mesh.
        if (!startDone_ && (!agent || !agent->isOnNavMesh())) spawnPending_ = true;
        else SpawnNPC();
    }
}

void AI::Start() {
    if (spawnPending_) {
        spawnPending_ = false;
        SpawnNPC();
    }
    // From now on a later OnEnable calls SpawnNPC directly, since no start step will follow to
    // pick up a pending spawn. It is set before the registry check, so it holds even when that
    // check fails.
    startDone_ = true;
    engine::GameObject* mgr = engine().Find("NPC Manager");
    auto registry = mgr ? mgr->GetComponent<kit::NpcRegistry>() : Ref<kit::NpcRegistry>();
    if (!registry) {
        // Without a registry the routines keep running but skip the search for other NPCs, and the
        // random removal below is not rolled.
        engine::LogError("AI on '" + gameObject().Path() + "': the scene has no \"NPC Manager\" with an NPC registry");
        return;
    }
    NPCMgrObj = mgr->ref();
    NPCRegistryComponent = registry;
    registry->Register(*this);
    FindPlayer();
    // randomSpawnChance is the chance to stay: with 0.25, a roll of 0.7 removes the NPC and a roll
    // of 0.1 keeps it.
    float r = random().Value();
    if (r > randomSpawnChance) engine().Destroy(gameObject());
}

// Can be called at any time to restart the behaviour from current settings. The three flags are
// reset because stopping Shoot or RotateTowards midway skips the lines that would restore them,
// and with attackFinished left false the NPC could never move or shoot again.
void AI::SpawnNPC() {
    StopAllRoutines();
    attackFinished = true;
    turning = false;
    cancelRotate = false;
    // The old routines are already stopped at this point, so an NPC off the mesh stands idle until
    // SpawnNPC is called again.
    if (!agent || !agent->isOnNavMesh()) {
        engine::Log(
            "<color=red>NPC can't find Navmesh:</color> Please bake Navmesh for this scene or reposition NPC closer "
            "to navmesh.");
        return;
    }
    spawnTime = Now();
    StartRoutine(PlayFootSteps(), "PlayFootSteps");
    if (objectWithAnims && objectWithAnims.get() != &transform()) StartRoutine(UpdateModelYaw(), "UpdateModelYaw");

    // A hunter joins faction 2 and takes the player as target without having seen them.
    // AttackTarget is its only behaviour routine and does not return while huntPlayer is set, so
    // no guard or patrol is started.
    if (huntPlayer) {
        factionNum = 2;
        target = playerTransform;
        targetEyeHeight = CapsuleHeight() * 0.25f;
        attackRange = 2048;
        if (playerTransform)
            lastVisibleTargetPosition = playerTransform->position() + playerTransform->up() * (CapsuleHeight() * 0.25f);
        StartRoutine(AttackTarget(), "AttackTarget");
        speedAmt = runSpeed;
        if (playerTransform) TravelToPoint(playerTransform->position());
        return;
    }
    if (!standWatch && waypointGroup) {
        // firstWaypoint counts from 1, unlike the list indices that Patrol uses. A null waypoint
        // falls through to guarding the start position.
        auto wp = waypointGroup->Waypoint(firstWaypoint);
        int count = static_cast<int>(waypointGroup->wayPoints.size());
        if (firstWaypoint < 1 || firstWaypoint > count)
            engine::LogWarning("AI on '" + gameObject().Path() + "': firstWaypoint " + std::to_string(firstWaypoint) +
                               " is not a waypoint of its group (1.." + std::to_string(count) + "); it stands guard");
        if (wp) {
            curWayPoint = wp;
            speedAmt = runSpeed;
            // The guard post moves to the route, so a patrol that later turns into StandWatch does
            // not walk back to where the NPC was placed.
            startPosition = wp->position();
            TravelToPoint(wp->position());
            StartRoutine(Patrol(), "Patrol");
            return;
        }
    }
    TravelToPoint(startPosition);
    StartRoutine(StandWatch(), "StandWatch");
}

void AI::Update() {
    // A hit shows on the body (the health writes attackedTime on every hit).
    if (attackedTime != seenAttackedTime_) {
        // Only a changed time counts, so several hits stamped with the same time give a single
        // trigger.
        seenAttackedTime_ = attackedTime;
        if (AnimatorComponent && attackedTime > -16) AnimatorComponent->SetTrigger("Hit");
    }
    DrawDebug();
}

// ---------------------------------------------------------------- perception

void AI::CanSeeTarget() {
    // One look around. It returns nothing and leaves its result in target, targetVisible,
    // heardPlayer, heardTarget and targetEyeHeight. A target that is gone is dropped first, then
    // come hearing, the choice between body and leaning point, range, the blind area behind, and
    // last the rays, so the costly test runs only when the cheaper ones leave the question open.
    float now = Now();
    // During the first second after a spawn the earlier results stay as they are.
    if (now < spawnTime + 1) return;

    // A target whose brain has stopped or whose object is inactive is given up here, before its
    // position is used.
    if ((TargetAIComponent && !TargetAIComponent->brainActive()) ||
        (target && !target->gameObject().activeInHierarchy())) {
        target = nullptr;
        TargetAIComponent = nullptr;
        targetVisible = false;
        heardTarget = false;
        return;
    }

    kit::PlayerWalker* walker = FPSWalker.get();
    Transform* lean = LeanPoint();
    // Faction 1 takes no notice of the player until playerAttacked is set.
    if ((factionNum != 1 || playerAttacked) && HasCapsule() && playerTransform) {
        float capsule = CapsuleHeight();
        float d = Vec3::Distance(EyePoint(), PlayerAimPoint());
        Transform* tgt = target.get();
        auto weapon = PlayerWeaponsComponent ? PlayerWeaponsComponent->CurrentWeaponBehavior() : Ref<kit::WeaponBehavior>();
        // Hearing needs no line of sight. It is skipped while another NPC is the target, for 2.5
        // seconds after the walker's dropTime, and once heardPlayer is set, until AttackTarget
        // clears that flag.
        if (!heardPlayer && !huntPlayer && now > walker->dropTime + 2.5f && d < listenRange &&
            (!tgt || IsPlayerOrLean(tgt)) && weapon) {
            WeaponBehaviorComponent = weapon;
            // An unsilenced shot can be heard for 2 seconds. It gives the NPC 6 seconds to search
            // and returns before the sight test, so targetVisible keeps its last value;
            // heardPlayer alone is enough to wake the guard and patrol loops.
            if (now < weapon->lastShotTime + 2 && !weapon->silenced) {
                if (lean && tgt == lean) {
                    targetEyeHeight = 0;
                    target = lean->ref();
                    pursueTarget = true;
                } else {
                    targetEyeHeight = capsule * 0.25f;
                    target = playerTransform;
                }
                timeout = now + 6;
                heardPlayer = true;
                return;
            }
        }
        if (huntPlayer) {
            targetEyeHeight = capsule * 0.25f;
            target = playerTransform;
        }
        // Chooses which part of the player to aim at. A player 5 away with leanAmt -0.3 is
        // followed at the leaning point, provided the NPC was hit in the last 6 seconds or has
        // heard them. Coming closer than 2 or straightening up below 0.1 switches back to the
        // body. The leaning point is itself the aim point, so its height offset is 0.
        if (d < attackRangeAmt) {
            float leanAmt = std::fabs(walker->leanAmt);
            if (d > 2 && leanAmt > 0.1f && lean && target.get() == playerTransform.get() &&
                (now < attackedTime + 6 || heardPlayer)) {
                targetEyeHeight = 0;
                target = lean->ref();
            }
            if ((d < 2 || leanAmt < 0.1f) && lean && target.get() == lean) {
                targetEyeHeight = capsule * 0.25f;
                target = playerTransform;
            }
        }
    }

    Transform* tgt = target.get();
    bool npcTarget = tgt && TargetAIComponent && TargetAIComponent->brainActive();
    // Only the player or a live NPC can be seen. Any other transform stays in target but is
    // reported as not visible.
    if (!IsPlayerOrLean(tgt) && !npcTarget) {
        targetVisible = false;
        return;
    }

    Vec3 eye = EyePoint();
    targetPos = tgt->position() + tgt->up() * targetEyeHeight;
    targetDistance = Vec3::Distance(eye, targetPos);
    targetDirection = (targetPos - eye).normalized();
    // Beyond the present range no ray is cast, and the target counts as blocked rather than lost.
    if (targetDistance > attackRangeAmt) {
        sightBlocked = true;
        targetVisible = false;
        return;
    }
    hits.clear();
    // At practically zero distance there is no usable direction for a ray. The hit list stays
    // empty and the target counts as visible.
    if (targetDistance > 1e-4f) {
        engine::RayQuery q;
        q.origin = eye;
        q.direction = targetDirection;
        q.maxDistance = targetDistance;
        q.layerMask = static_cast<std::uint32_t>(searchMask);
        hits = engine::Physics::RaycastAll(q);
    }
    sightBlocked = false;

    // An unaware NPC misses a player behind it. The dot product is -1 straight behind and 0 at the
    // side, and -0.45 is about 117 degrees off the facing direction. Sprinting, a heard shot, a
    // hit in the last 6 seconds or a running timeout all lift this limit. Hunters, NPC targets and
    // the leaning point are not subject to it.
    if (!huntPlayer && timeout < now && now > attackedTime + 6 && playerTransform && tgt == playerTransform.get() &&
        !heardPlayer && !(walker && walker->sprintActive) &&
        Vec3::Dot(targetDirection, transform().forward()) < -0.45f) {
        sightBlocked = true;
        playerIsBehind = true;
        targetVisible = false;
        return;
    }
    playerIsBehind = false;
    // Goes through the hits in list order until one decides. The NPC's own colliders are passed
    // over, a foreign collider blocks the view, and a part of the target ends the search with the
    // view open. No hits at all also means an open view.
    for (const auto& h : hits) {
        Transform* ht = h.transform();
        if (!ht) continue;
        bool inTarget = InHierarchy(ht, tgt);
        bool inSelf = InHierarchy(ht, &transform());
        if (!inTarget && !inSelf) {
            sightBlocked = true;
            break;
        }
        // A hit that belongs to the target gets this far, so this keeps a faction 1 NPC from
        // seeing a player who has not attacked, even when the player is its target.
        if (factionNum == 1 && !playerAttacked && walker && h.collider &&
            (h.collider.get() == walker->capsule.get() || h.collider.get() == walker->leanCol.get())) {
            sightBlocked = true;
            break;
        }
        if (inTarget) {
            attackHit = h;
            break;
        }
    }
    if (!sightBlocked) {
        // Set only while the leaning point is what is seen. AttackTarget and RotateTowards then
        // take that point's position without a height offset.
        pursueTarget = lean && tgt == lean;
        targetVisible = true;
        return;
    }
    // A hidden NPC gives itself away by shooting. Shoot puts attackTime 2 seconds ahead, so it is
    // still in the future for 2 seconds after the shot, and within listenRange that starts a
    // 6-second search.
    if (TargetAIComponent && !huntPlayer && TargetAIComponent->attackTime > now &&
        Vec3::Distance(transform().position(), tgt->position()) < listenRange) {
        timeout = now + 6;
        heardTarget = true;
    }
    targetVisible = false;
}

// Dropping the target makes AttackTarget end at its next step, after which the guard or patrol
// loop searches with the new faction number.
void AI::ChangeFaction(int factionChange) {
    target = nullptr;
    factionNum = factionChange;
}

// TravelToPoint gives no orders to a disabled agent, so the routines can go on running without
// moving the NPC.
void AI::stopNavmesh() {
    if (!agent) return;
    agent->isStopped = true;
    agent->SetEnabled(false);
}

void AI::resumeNavmesh() {
    if (!agent) return;
    agent->isStopped = false;
    agent->SetEnabled(true);
}

// ---------------------------------------------------------------- routines

void AI::UpdateAttackRange() { attackRangeAmt = Now() < attackedTime + 6 ? 6 * attackRange : attackRange; }

// Lets the player pass through this NPC's colliders. The loops call it at every step because the
// player or its capsule may appear late; once done, collisionState makes further calls cheap.
void AI::PlayerCollisionSetup() {
    if (collisionState || !playerObj || !playerObj->activeInHierarchy() || !HasCapsule()) return;
    for (auto& c : colliders)
        if (c) engine::Physics::IgnoreCollision(*c, *FPSWalker->capsule, true);
    collisionState = true;
}

void AI::Halt() {
    speedAmt = 0;
    if (agent) agent->isStopped = true;
    SetSpeed(0);
    // The shooting pose is held until the shot is over and attackTime has passed, so standing
    // still does not cut it short.
    if (attackFinished && attackTime < Now()) SetAnimState(0);
}

// Keeps a gap to the player. With pickNextDestDist 2 the NPC stops at 2 or less and runs beyond 4.
// In between it slows to a walk only when it last ran more than 2 seconds ago, which prevents
// flicking between walk and run near the limit.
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

// Guards startPosition, or stays near the player when following. Each step looks first and moves
// afterwards, so a contact is dealt with before the NPC walks anywhere.
engine::Routine AI::StandWatch() {
    for (;;) {
        // SpawnNPC stops all routines, including this one, and starts the hunt, so the loop must
        // end right after the call.
        if (huntPlayer) {
            SpawnNPC();
            co_return;
        }
        // Must come before the look, which uses this range. For 6 seconds after a hit the range is
        // six times as large: an attackRange of 20 becomes 120, so a distant shooter can be found.
        UpdateAttackRange();
        PlayerCollisionSetup();
        CanSeeTarget();
        if ((target && targetVisible) || heardPlayer || heardTarget) {
            // Waiting here suspends the guard for the whole fight, so two loops never give the
            // agent conflicting orders.
            co_await StartRoutine(AttackTarget(), "AttackTarget");
        } else if (NPCRegistryComponent) {
            NPCRegistryComponent->FindClosestTarget(gameObject(), *this, transform().position(), attackRangeAmt,
                                                    factionNum);
        }
        // After a shot the NPC holds its place until attackTime passes, rather than walking back
        // to its post at once.
        if (attackTime < Now()) {
            // An ordered move takes priority over following: the NPC runs to the position it was
            // given.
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
        // The first InitializeAnim call shortens this pause to a single frame. After that the loop
        // runs about three times a second, which limits the number of rays.
        if (animInit) co_await engine::NextFrame();
        else co_await engine::Wait(0.3);
    }
}

// Walks the waypoint route with the same look-then-move step as StandWatch. It hands over to
// StandWatch for good when the route ends, is missing or is replaced by an ordered position.
engine::Routine AI::Patrol() {
    for (;;) {
        if (huntPlayer) {
            SpawnNPC();
            co_return;
        }
        if (!curWayPoint || !waypointGroup) {
            StartRoutine(StandWatch(), "StandWatch");
            co_return;
        }
        // Taken before the waypoint may advance below, so this step still heads for the old point
        // and the new one is used at the next step.
        Vec3 w = curWayPoint->position();
        float d = Vec3::Distance(w, transform().position());
        const auto& list = waypointGroup->wayPoints;
        // The index is found by comparing transforms. If a waypoint is listed twice the last place
        // counts, and -1 for a missing one makes PickNextWaypoint start over.
        int i = -1;
        for (int k = 0; k < static_cast<int>(list.size()); ++k)
            if (list[k].get() == curWayPoint.get()) i = k;
        bool finish = false;
        // With patrolOnce the last waypoint ends the route before PickNextWaypoint could turn the
        // NPC round.
        if (patrolOnce && i == static_cast<int>(list.size()) - 1) {
            finish = d < pickNextDestDist;
        } else if (d < pickNextDestDist && !frozenForBulletCam) {
            // A route of one point has no next one: PickNextWaypoint would ask for index -1 and
            // throw.
            if (list.size() == 1) {
                finish = true;
            } else {
                curWayPoint = PickNextWaypoint(curWayPoint, i);
                // A spawned NPC runs to its first waypoint and walks from there on.
                if (spawned) walkOnPatrol = true;
            }
        }
        if (finish) {
            speedAmt = 0;
            // StandWatch guards startPosition, so the NPC stays at the waypoint where it finished.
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
                // Following without an order keeps to the player. With neither or with both set
                // the route goes on. An order without following leads to startPosition, and on
                // arrival patrol gives way to guarding.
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

// One fight, from contact until the target is lost. Guard and patrol wait on it, so returning
// hands control back to them. Each step checks the target, speaks, moves, looks and then shoots,
// turns or searches.
engine::Routine AI::AttackTarget() {
    for (;;) {
        // Holds off fighting during the first second of a level.
        if (time().timeSinceLevelLoad() < 1) co_await engine::Wait(1);
        bool lost = !target || (TargetAIComponent && !TargetAIComponent->brainActive() && !huntPlayer);
        if (lost) {
            // Clears everything that would count as contact, or the waiting loop would enter the
            // fight again at once.
            TargetAIComponent = nullptr;
            timeout = 0;
            heardPlayer = false;
            heardTarget = false;
            damaged = false;
            if (!huntPlayer) co_return;
            // A hunter has no guard routine behind it: it takes the player up again next step.
            target = playerTransform;
            if (animInit) co_await engine::NextFrame();
            else co_await engine::Wait(0.3);
            continue;
        }
        float now = Now();
        // The chance is rolled at each step once tauntDelay has passed, so the usual gap is longer
        // than the delay. A taunt waits until the alert has been spoken, unless there are no alert
        // sounds.
        if (now > lastTauntTime + tauntDelay && random().Value() < tauntChance && (alertTaunt || alertSnds.empty()) &&
            !tauntSnds.empty()) {
            PlayVoice(tauntSnds[random().Range(0, static_cast<int>(tauntSnds.size()))], tauntVol);
            lastTauntTime = now;
        }
        // Spoken once per contact; alertTaunt is cleared when the search times out. Setting
        // lastTauntTime keeps a taunt from following immediately.
        if (!alertTaunt && !alertSnds.empty()) {
            PlayVoice(alertSnds[random().Range(0, static_cast<int>(alertSnds.size()))], alertVol);
            kit::PostCaption(kit::CaptionCue::Alert, transform().position());
            lastTauntTime = now;
            alertTaunt = true;
        }
        // Measured between the two positions, not from the eye, and used for the whole step even
        // if the look below changes the target.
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
            // The range is the one set by the last guard or patrol step, since this loop does not
            // refresh it. A hunter skips this test and never gives up because of distance.
            if (dist > attackRangeAmt) {
                target = nullptr;
                speedAmt = walkSpeed;
                co_return;
            }
        }
        if (target) {
            // Updated before the look, so the position is current even when the target turns out
            // to be hidden.
            Transform* lean = LeanPoint();
            lastVisibleTargetPosition = pursueTarget && lean ? lean->position()
                                                             : target->position() + target->up() * targetEyeHeight;
        }
        CanSeeTarget();
        now = Now();
        // CanSeeTarget may have dropped the target, so both are tested.
        if (targetVisible && target) {
            // Each sighting renews the 6 seconds of searching that follow once the target is
            // hidden.
            timeout = now + 6;
            // Beyond shootRange the NPC closes in. Within it the NPC stops and turns, and the
            // turning flag keeps a second RotateTowards from starting beside the first.
            if (dist > shootRange) {
                if (!huntPlayer) SearchTarget(lastVisibleTargetPosition);
            } else {
                if (!turning) StartRoutine(RotateTowards(lastVisibleTargetPosition, 20, 2, true), "RotateTowards");
                speedAmt = 0;
                SetSpeed(0);
                if (agent) agent->speed = 0;
            }
            InitializeAnim();
            // Restores the running speed for the next chase, as the branch above may have set it
            // to 0.
            speedAmt = runSpeed;
            Vec3 eye = transform().position() + transform().up() * eyeHeight;
            Vec3 dir = lastVisibleTargetPosition - eye;
            // Height is left out, so a target above or below can be shot at as long as the NPC
            // faces it sideways. shootAngle applies to either side of the facing direction.
            dir.y = 0;
            float a = Vec3::Angle(transform().forward(), dir);
            if (dist < shootRange && a < shootAngle) {
                if (attackFinished && !frozenForBulletCam) {
                    // Nothing else in this loop runs until the shot and its pause are over.
                    co_await StartRoutine(Shoot(), "Shoot");
                } else {
                    speedAmt = 0;
                    SetSpeed(0);
                    if (agent) agent->isStopped = true;
                }
            }
        } else if (!huntPlayer && attackFinished) {
            // Hidden for 6 seconds: the contact is over. Clearing alertTaunt lets the next contact
            // raise the alert again.
            if (timeout <= now) {
                heardPlayer = false;
                heardTarget = false;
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
            // Until the time runs out the NPC keeps running after the target.
            SearchTarget(lastVisibleTargetPosition);
        }
        if (animInit) co_await engine::NextFrame();
        else co_await engine::Wait(0.3);
    }
}

// One shot: aim, fire, recover. attackFinished is cleared first because TravelToPoint and
// SearchTarget check it, which keeps the NPC in place for the whole sequence. Callers must check
// it before starting another.
engine::Routine AI::Shoot() {
    attackFinished = false;
    speedAmt = 0;
    SetSpeed(0);
    if (agent) agent->isStopped = true;
    SetAnimState(3);
    if (AnimatorComponent) AnimatorComponent->SetTrigger("Attack");
    // The aim before the shot is the enemy's reaction: quicker on Hard, slower on Easy.
    co_await engine::Wait(delayShootTime * kit::CurrentDifficulty(prefs()).reactionScale);
    // A shot that cannot go off still ends as a shot, so the NPC is never stuck mid-attack.
    if (!NPCAttackComponent) {
        engine::LogError("AI on '" + gameObject().Path() + "' has no NpcAttack to shoot with");
    } else if (!frozenForBulletCam) {
        // An exception that left the routine here would skip the line that sets attackFinished,
        // and the NPC would stay frozen in its attack.
        try {
            NPCAttackComponent->Fire();
        } catch (const std::exception& e) {
            engine::LogError("AI on '" + gameObject().Path() + "': the shot failed: " + e.what());
        }
    }
    if (cancelAttackTaunt && vocalFx) vocalFx->Stop();
    // For these 2 seconds SetSpeed and Halt leave the pose alone, guard and patrol do not walk
    // off, and others in earshot can notice the shot.
    attackTime = Now() + 2;
    // With a delay of 0.4 and a shotDuration of 0.5 the recovery takes between 0.9 and 1.65
    // seconds, so a group does not fire in step.
    co_await engine::Wait(delayShootTime + random().Range(shotDuration, shotDuration + 0.75f));
    attackFinished = true;
    SetAnimState(0);
}

// Runs to where the target is now; the position passed in is not used. A target that is neither
// the player nor a live NPC sets the timeout to 0, so the fight ends at the next step without
// sight. For a hunter nothing happens, as its loop already travels to the player.
void AI::SearchTarget(Vec3 /*position*/) {
    if (!attackFinished) return;
    Transform* t = target.get();
    bool npcTarget = TargetAIComponent && TargetAIComponent->brainActive();
    if (!IsPlayerOrLean(t) && !npcTarget) {
        timeout = 0;
        damaged = false;
        return;
    }
    if (!huntPlayer && t) {
        speedAmt = runSpeed;
        TravelToPoint(t->position());
    }
}

// Reacts to the player using a friendly NPC: each use toggles between following and staying, and a
// quick series of uses leads to a joke.
void AI::CommandNPC() {
    float now = Now();
    // Follow and stay answers keep quiet while a joke is still being told.
    auto jokeFree = [&] { return !jokeFx || jokePlaying + jokeFx->length() < now; };
    // Uses less than half a second apart do not toggle again, but the joke counter below still
    // sees them.
    if (factionNum == 1 && followOnUse && now > commandedTime + 0.5f) {
        orderedMove = false;
        // Clears a cancel left by GoToPosition, which would end the turn towards the player before
        // it began.
        cancelRotate = false;
        commandedTime = now;
        if (attackFinished && !turning && playerTransform)
            StartRoutine(RotateTowards(playerTransform->position(), 10, 2, false), "RotateTowards");
        if (followPlayer) {
            // One of the two clips is picked at random even if only one is set, so the answer is
            // then sometimes silent.
            if ((stayFx1 || stayFx2) && jokeFree()) PlayVoice(random().Value() > 0.5f ? stayFx1 : stayFx2, vocalVol);
            // The spot where the NPC is told to stay becomes its guard post.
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
        // The first use of a series starts the clock, and each later one must come within half a
        // second of the use before. With jokeActivate 3 the first three uses only count and the
        // fourth tells the joke. A slower use sets the count back to 0.
        if (jokeCount != 0) {
            base = talkedTime;
        } else {
            talkedTime = now;
            base = now;
        }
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

// Only records the order: the guard or patrol loop does the moving at its next step. With runToPos
// the NPC runs there even while following. Any turn in progress is cancelled so that it does not
// hold the agent.
void AI::GoToPosition(Vec3 position, bool runToPos) {
    startPosition = position;
    orderedMove = runToPos;
    cancelRotate = true;
}

// ---------------------------------------------------------------- body

void AI::TravelToPoint(Vec3 position) {
    // The single gate for movement orders. During a shot, a bullet camera freeze or with the agent
    // off, the order is dropped, not stored; the loops repeat it at later steps.
    if (!attackFinished || frozenForBulletCam || !agent || !agent->isActiveAndEnabled()) return;
    agent->SetDestination(position);
    agent->isStopped = false;
    agent->speed = speedAmt;
    SetSpeed(speedAmt);
}

// Chooses the animation and footstep rhythm for a speed; the agent's own speed is set elsewhere.
// With walkSpeed 1 a speed of 4 runs and a speed of 1 walks. Without a path the NPC counts as
// standing whatever the speed.
void AI::SetSpeed(float speed) {
    bool path = agent && agent->hasPath();
    if (speed > walkSpeed && path) {
        SetAnimState(2);
        stepInterval = runStepTime;
    } else if (speed > 0 && path) {
        SetAnimState(1);
        stepInterval = walkStepTime;
    } else {
        if (attackFinished && attackTime < Now()) SetAnimState(0);
        // A negative interval silences PlayFootSteps and turns the model to its idle angle.
        stepInterval = -1;
    }
}

// Turns the body over several frames, for at most turnTimer seconds. The agent is stopped first so
// that it does not steer the body at the same time.
engine::Routine AI::RotateTowards(Vec3 position, float rotationSpeed, float turnTimer, bool attacking) {
    float start = Now();
    SetSpeed(0);
    if (agent) agent->isStopped = true;
    while (Now() < start + turnTimer && !cancelRotate && !frozenForBulletCam) {
        turning = true;
        Transform* t = target.get();
        Transform* lean = LeanPoint();
        if (pursueTarget && lean) {
            position = lean->position();
        } else if (t && attacking &&
                   ((playerTransform && t == playerTransform.get()) ||
                    (TargetAIComponent && TargetAIComponent->brainActive()))) {
            // While attacking the aim is refreshed each frame, so the NPC keeps turning with a
            // moving target. Otherwise it turns to the fixed position passed in.
            lastVisibleTargetPosition = t->position() + t->up() * targetEyeHeight;
        } else {
            lastVisibleTargetPosition = position;
        }
        Vec3 here = transform().position();
        float dx = lastVisibleTargetPosition.x - here.x;
        float dz = lastVisibleTargetPosition.z - here.z;
        if (dx == 0 || dz == 0) break;
        Quat want = Quat::LookRotation(Vec3{dx, 0, dz});
        // Covers a share of the remaining angle each frame, about a third at speed 20 and 60
        // frames a second, so the turn slows as it nears the target.
        Quat r = Quat::Slerp(transform().rotation(), want, rotationSpeed * time().deltaTime());
        // Only the yaw is kept, which holds the body upright.
        transform().SetRotation(Quat::Euler(0, r.eulerAngles().y, 0));
        co_await engine::NextFrame();
    }
    // Both flags are cleared however the loop ended, so one cancel affects one turn.
    turning = false;
    cancelRotate = false;
}

// Turns the model, not the body, between its idle and moving angles at 180 degrees a second, so a
// difference of 90 takes half a second. The facing used for sight and shooting is unaffected.
engine::Routine AI::UpdateModelYaw() {
    for (;;) {
        float want = stepInterval > 0 ? movingYaw : idleYaw;
        yawAmt = engine::Mathf::MoveTowards(yawAmt, want, time().deltaTime() * 180);
        if (objectWithAnims) objectWithAnims->localRotation = Quat::Euler(0, yawAmt, 0);
        co_await engine::NextFrame();
    }
}

// Plays a random step, then waits the interval of the present gait. While standing it checks every
// frame, so the first step sounds as soon as the NPC moves.
engine::Routine AI::PlayFootSteps() {
    for (;;) {
        if (!footSteps.empty() && stepInterval > 0 && footstepsFx && footstepsFx->isActiveAndEnabled()) {
            footstepsFx->pitch = 1;
            footstepsFx->volume = footStepVol;
            const auto& clip = footSteps[random().Range(0, static_cast<int>(footSteps.size()))];
            if (clip) footstepsFx->PlayOneShot(clip);
            if (clip) kit::PostCaption(kit::CaptionCue::Footsteps, transform().position());
        }
        if (stepInterval > 0) co_await engine::Wait(stepInterval);
        else co_await engine::NextFrame();
    }
}

// Walks the list to its end and back again: three waypoints give 0, 1, 2, 1, 0, 1. countBackwards
// carries the direction from one call to the next, and n is the index of the waypoint just
// reached.
engine::Ref<Transform> AI::PickNextWaypoint(Ref<Transform> /*currentWaypoint*/, int n) {
    if (!waypointGroup) throw engine::ScriptError("PickNextWaypoint without a waypoint group");
    const auto& list = waypointGroup->wayPoints;
    // Checks the index so that an empty or too short list raises a script error instead of reading
    // outside it.
    auto at = [&](int i) -> Ref<Transform> {
        if (i < 0 || i >= static_cast<int>(list.size()))
            throw engine::ScriptError("waypoint " + std::to_string(i) + " is outside the group");
        return list[static_cast<std::size_t>(i)];
    };
    int c = static_cast<int>(list.size());
    if (n < 0) {
        // A waypoint missing from the list: start again from the first, walking forwards.
        countBackwards = false;
        return at(0);
    }
    if (countBackwards) {
        // Going backwards, index 0 is the turning point and the next waypoint is 1.
        if (n != 0) return at(n - 1);
        countBackwards = false;
        return at(1);
    }
    if (n < c - 1) return at(n + 1);
    countBackwards = true;
    return at(n - 1);
}

// animInit is true after the first call only. The second call clears it, and animInitialized keeps
// it clear from then on, so the loops get their one-frame pause a single time.
void AI::InitializeAnim() {
    if (animInit || animInitialized) {
        animInit = false;
    } else {
        animInit = true;
        animInitialized = true;
    }
}

// ---------------------------------------------------------------- kit side

void AI::StopForDeath() {
    // An agent that is already off, for example during a freeze, is not touched.
    if (agent && agent->isActiveAndEnabled()) agent->isStopped = true;
    if (vocalFx) vocalFx->Stop();
    if (AnimatorComponent) AnimatorComponent->SetBool("Dead", true);
}

// Stops the NPC for the bullet camera and remembers what it switched off, so that
// ReleaseFromBulletCam can undo it.
void AI::FreezeForBulletCam() {
    // A second freeze would save the walkSpeed of 0 as the value to restore.
    if (frozenForBulletCam) return;
    frozenForBulletCam = true;
    frozenWalkSpeed_ = walkSpeed;
    walkSpeed = 0;
    cancelRotate = true;
    if (AnimatorComponent) AnimatorComponent->SetEnabled(false);
    frozenMovers_.clear();
    // Only movers that are enabled now are noted, so one that was already off stays off after the
    // release.
    if (auto evade = GetComponent<EvadeAI>(); evade && evade->isEnabled()) {
        evade->SetEnabled(false);
        frozenMovers_.push_back(Ref<engine::Component>(evade));
    }
    if (auto path = GetComponent<MyWayPointManager>(); path && path->isEnabled()) {
        path->SetEnabled(false);
        frozenMovers_.push_back(Ref<engine::Component>(path));
    }
    if (NPCAttackComponent) NPCAttackComponent->shotsLeft = 0;
    // Must be read before the agent is switched off below.
    frozenAgentEnabled_ = agent && agent->isEnabled();
    if (agent) {
        agent->isStopped = true;
        agent->SetEnabled(false);
    }
}

void AI::ReleaseFromBulletCam() {
    if (!frozenForBulletCam) return;
    frozenForBulletCam = false;
    // Restored even for an NPC that died during the freeze. The return below then leaves its
    // animator, movers and agent off.
    walkSpeed = frozenWalkSpeed_;
    if (CharacterDamageComponent && CharacterDamageComponent->dead) return;  // the dead stay still
    if (AnimatorComponent) AnimatorComponent->SetEnabled(true);
    for (auto& m : frozenMovers_)
        if (m) m->SetEnabled(true);
    frozenMovers_.clear();
    if (agent && frozenAgentEnabled_) {
        // The agent is enabled first and only then told to move, and only if it was enabled before
        // the freeze.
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
    // The sight line is red when something lies between the eye and the last known position, and
    // green when nothing does. This test is made for the drawing only and does not affect what the
    // NPC sees.
    bool blocked = engine::Physics::Linecast(eye, lastVisibleTargetPosition);
    DebugDraw::Line(eye, lastVisibleTargetPosition, blocked ? red : green);
    DebugDraw::WireSphere(lastVisibleTargetPosition, 0.2f, blocked ? red : green);
    if (target) DebugDraw::Line(eye, target->position() + transform().up() * targetEyeHeight, yellow);
    DebugDraw::WireSphere(eye + transform().forward() * 0.6f, 0.2f, green);
    float r = agent ? agent->radius : 0.5f;
    Vec3 side = Quat::AngleAxis(-90, Vec3::up()) * transform().forward();
    DebugDraw::WireSphere(eye + side * r, 0.2f, blue);
    DebugDraw::WireSphere(eye - side * r, 0.2f, blue);
    // Ranges on the ground: sight and shooting.
    constexpr int kSteps = 32;
    for (float range : {attackRangeAmt, shootRange})
        for (int i = 0; i < kSteps; ++i) {
            // Each of the 32 pieces spans 11.25 degrees, and the last one ends where the first
            // began.
            float a0 = 6.2831853f * i / kSteps, a1 = 6.2831853f * (i + 1) / kSteps;
            DebugDraw::Line(pos + Vec3{std::cos(a0) * range, 0, std::sin(a0) * range},
                            pos + Vec3{std::cos(a1) * range, 0, std::sin(a1) * range},
                            range == shootRange ? red : yellow);
        }
    // The path the agent follows.
    if (agent) {
        const auto& c = agent->corners();
        // Written as i + 1 < size because the size is unsigned: size - 1 would wrap to a huge
        // number for an empty path.
        for (std::size_t i = 0; i + 1 < c.size(); ++i) DebugDraw::Line(c[i], c[i + 1], blue);
    }
}

// ---------------------------------------------------------------- reflection

void AI::Describe(engine::Describer<AI>& d) {
    using T = Transform;
    // The names are plain strings, so renaming a member in the code does not change the name it is
    // registered under.
    d.template field<bool>("spawned", &AI::spawned);
    d.field("playerObj", &AI::playerObj);
    d.field("playerTransform", &AI::playerTransform);
    d.field("NPCMgrObj", &AI::NPCMgrObj);
    d.field("weaponObj", &AI::weaponObj);
    d.field("FPSWalker", &AI::FPSWalker);
    d.template field<Ref<kit::NpcAttack>>("NPCAttackComponent", &AI::NPCAttackComponent);
    d.template field<Ref<kit::WeaponInventory>>("PlayerWeaponsComponent", &AI::PlayerWeaponsComponent);
    d.field("WeaponBehaviorComponent", &AI::WeaponBehaviorComponent);
    d.field("TargetCharacterDamageComponent", &AI::TargetCharacterDamageComponent);
    d.template field<Ref<kit::CharacterHealth>>("CharacterDamageComponent", &AI::CharacterDamageComponent);
    d.template field<Ref<kit::NpcSpawner>>("NPCSpawnerComponent", &AI::NPCSpawnerComponent);
    d.template field<Ref<kit::NpcRegistry>>("NPCRegistryComponent", &AI::NPCRegistryComponent);
    // TargetAIComponent is a brain, not a component type of its own: shown through `target`.
    d.field("agent", &AI::agent);
    d.field("colliders", &AI::colliders);
    d.field("collisionState", &AI::collisionState);
    d.field("AnimationComponent", &AI::AnimationComponent);
    d.field("AnimatorComponent", &AI::AnimatorComponent);
    d.field("animSpeed", &AI::animSpeed);
    d.field("recycleNpcObjOnDeath", &AI::recycleNpcObjOnDeath);
    d.field("objectWithAnims", &AI::objectWithAnims);
    d.field("randomSpawnChance", &AI::randomSpawnChance);
    d.field("runSpeed", &AI::runSpeed);
    d.field("walkSpeed", &AI::walkSpeed);
    d.field("walkAnimSpeed", &AI::walkAnimSpeed);
    d.field("runAnimSpeed", &AI::runAnimSpeed);
    d.field("speedAmt", &AI::speedAmt);
    d.field("lastRunTime", &AI::lastRunTime);
    d.field("idleYaw", &AI::idleYaw);
    d.field("movingYaw", &AI::movingYaw);
    d.field("yawAmt", &AI::yawAmt);
    d.template field<int>("factionNum", &AI::factionNum);
    d.template field<bool>("ignoreFriendlyFire", &AI::ignoreFriendlyFire);
    d.template field<bool>("playerAttacked", &AI::playerAttacked);
    d.template field<float>("attackedTime", &AI::attackedTime);
    d.field("myTransform", &AI::myTransform);
    d.template field<Vec3>("upVec", &AI::upVec);
    d.template field<bool>("huntPlayer", &AI::huntPlayer);
    d.field("patrolOnce", &AI::patrolOnce);
    d.field("walkOnPatrol", &AI::walkOnPatrol);
    d.field("curWayPoint", &AI::curWayPoint);
    d.field("waypointGroup", &AI::waypointGroup);
    d.field("firstWaypoint", &AI::firstWaypoint);
    d.field("standWatch", &AI::standWatch);
    d.field("followPlayer", &AI::followPlayer);
    d.field("followOnUse", &AI::followOnUse);
    d.field("leadPlayer", &AI::leadPlayer);
    d.field("orderedMove", &AI::orderedMove);
    d.field("playerFollow", &AI::playerFollow);
    d.field("animInit", &AI::animInit);
    d.field("animInitialized", &AI::animInitialized);
    d.field("commandedTime", &AI::commandedTime);
    d.field("talkedTime", &AI::talkedTime);
    d.field("countBackwards", &AI::countBackwards);
    d.field("pickNextDestDist", &AI::pickNextDestDist);
    d.field("startPosition", &AI::startPosition);
    d.field("spawnTime", &AI::spawnTime);
    d.field("vocalVol", &AI::vocalVol);
    d.field("stayFx1", &AI::stayFx1);
    d.field("stayFx2", &AI::stayFx2);
    d.field("followFx1", &AI::followFx1);
    d.field("followFx2", &AI::followFx2);
    d.field("moveToFx1", &AI::moveToFx1);
    d.field("moveToFx2", &AI::moveToFx2);
    d.field("jokeFx", &AI::jokeFx);
    d.field("jokeFx2", &AI::jokeFx2);
    d.field("jokeActivate", &AI::jokeActivate);
    d.field("jokePlaying", &AI::jokePlaying);
    d.field("jokeCount", &AI::jokeCount);
    d.field("tauntSnds", &AI::tauntSnds);
    d.field("cancelAttackTaunt", &AI::cancelAttackTaunt);
    d.field("lastTauntTime", &AI::lastTauntTime);
    d.field("tauntDelay", &AI::tauntDelay);
    d.field("tauntChance", &AI::tauntChance);
    d.field("tauntVol", &AI::tauntVol);
    d.field("alertSnds", &AI::alertSnds);
    d.field("alertVol", &AI::alertVol);
    d.field("alertTaunt", &AI::alertTaunt);
    d.field("vocalFx", &AI::vocalFx);
    d.field("footstepsFx", &AI::footstepsFx);
    d.field("footSteps", &AI::footSteps);
    d.field("footStepVol", &AI::footStepVol);
    d.field("walkStepTime", &AI::walkStepTime);
    d.field("runStepTime", &AI::runStepTime);
    d.field("stepInterval", &AI::stepInterval);
    d.field("stepTime", &AI::stepTime);
    d.field("shootRange", &AI::shootRange);
    d.field("attackRange", &AI::attackRange);
    d.field("listenRange", &AI::listenRange);
    d.field("shotDuration", &AI::shotDuration);
    d.field("shootAnimSpeed", &AI::shootAnimSpeed);
    d.field("attackRangeAmt", &AI::attackRangeAmt);
    d.template field<float>("sneakRangeMod", &AI::sneakRangeMod);
    d.field("shootAngle", &AI::shootAngle);
    d.field("delayShootTime", &AI::delayShootTime);
    d.field("randShotDelay", &AI::randShotDelay);
    d.template field<float>("eyeHeight", &AI::eyeHeight);
    d.field("drawDebugGizmos", &AI::drawDebugGizmos);
    d.template field<Ref<T>>("target", &AI::target);
    d.field("targetVisible", &AI::targetVisible);
    d.field("lastVisibleTime", &AI::lastVisibleTime);
    d.field("targetPos", &AI::targetPos);
    d.field("targetRadius", &AI::targetRadius);
    d.template field<float>("attackTime", &AI::attackTime);
    d.field("attackFinished", &AI::attackFinished);
    d.field("turning", &AI::turning);
    d.field("cancelRotate", &AI::cancelRotate);
    d.field("followed", &AI::followed);
    d.field("targetDistance", &AI::targetDistance);
    d.field("targetDirection", &AI::targetDirection);
    // hits and attackHit are ray hits of the last step: state, not scene data.
    d.field("sightBlocked", &AI::sightBlocked);
    d.template field<bool>("playerIsBehind", &AI::playerIsBehind);
    d.template field<float>("targetEyeHeight", &AI::targetEyeHeight);
    d.field("pursueTarget", &AI::pursueTarget);
    d.template field<Vec3>("lastVisibleTargetPosition", &AI::lastVisibleTargetPosition);
    d.field("timeout", &AI::timeout);
    d.template field<bool>("heardPlayer", &AI::heardPlayer);
    d.field("heardTarget", &AI::heardTarget);
    d.template field<bool>("damaged", &AI::damaged);
    d.field("damagedState", &AI::damagedState);
    d.field("lastDamageTime", &AI::lastDamageTime);
    d.field("searchMask", &AI::searchMask);
    d.field("frozenForBulletCam", &AI::frozenForBulletCam);

    d.op("SpawnNPC", &AI::SpawnNPC);
    d.op("CanSeeTarget", &AI::CanSeeTarget);
    d.op("ChangeFaction", &AI::ChangeFaction);
    d.op("stopNavmesh", &AI::stopNavmesh);
    d.op("resumeNavmesh", &AI::resumeNavmesh);
    d.op("StandWatch", &AI::StandWatch);
    d.op("Patrol", &AI::Patrol);
    d.op("AttackTarget", &AI::AttackTarget);
    d.op("Shoot", &AI::Shoot);
    d.op("SearchTarget", &AI::SearchTarget);
    d.op("CommandNPC", &AI::CommandNPC);
    d.op("GoToPosition", &AI::GoToPosition);
    d.op("TravelToPoint", &AI::TravelToPoint);
    d.op("SetSpeed", &AI::SetSpeed);
    d.op("RotateTowards", &AI::RotateTowards);
    d.op("InitializeAnim", &AI::InitializeAnim);
    d.op("FreezeForBulletCam", &AI::FreezeForBulletCam);
    d.op("ReleaseFromBulletCam", &AI::ReleaseFromBulletCam);
    d.base("NpcBrain");
}

}  // namespace enemies
