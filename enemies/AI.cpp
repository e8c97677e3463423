/*
 * Sets an enemy up, picks its first behaviour and reacts each frame to hits and to noticing the
 * player. OnEnable resets the state, gathers components and finds the player, then calls SpawnNPC,
 * or leaves that to Start if the agent is not on the navigation mesh yet. SpawnNPC starts the
 * routines for hunting, patrolling or standing watch. Update compares `attackedTime`, which the
 * health writes, with the last value seen, and refreshes the alert mark.
 */
#include "enemies/AI.h"

#include <cmath>

#include "enemies/EvadeAI.h"
#include "enemies/Freefall.h"
#include "enemies/MyWayPointManager.h"
#include "platform/kit/Captions.h"
#include "platform/kit/Difficulty.h"
#include "platform/kit/MissionHooks.h"
#include "platform/kit/NpcAttack.h"
#include "platform/kit/NpcRegistry.h"
#include "platform/kit/NpcSpawner.h"
#include "platform/kit/PlayerLocator.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/render/DebugDraw.h"
#include "platform/render/DebugDrawView.h"
#include "platform/render/MeshRenderer.h"

namespace enemies {

using engine::Quat;
using engine::Transform;
using engine::Vec3;

namespace {

// Layer 2, which the alert mark uses, is left out, so a query with this mask ignores the mark.
constexpr int kSearchMask = (1 << 0) | (1 << 10) | (1 << 11) | (1 << 13) | (1 << 20);  // 1059841

}  // namespace

float AI::Now() const { return time().time(); }

bool AI::HasCapsule() const { return FPSWalker && FPSWalker->capsule; }

float AI::CapsuleHeight() const { return HasCapsule() ? FPSWalker->capsuleHeight() : 0.0f; }

Vec3 AI::EyePoint() const { return transform().position() + upVec * eyeHeight; }

// A quarter of the capsule height above the player's position: 0.5 for a height of 2, and no lift
// without a capsule. With no player it returns the zero vector, which is no usable target, so
// check playerTransform first.
Vec3 AI::PlayerAimPoint() const {
    if (!playerTransform) return {};
    return playerTransform->position() + upVec * (CapsuleHeight() * 0.25f);
}

Transform* AI::LeanPoint() const {
    if (!FPSWalker || !FPSWalker->leanObj) return nullptr;
    return &FPSWalker->leanObj->transform();
}

// Compares addresses, so only these two exact transforms count, not other children of the player.
bool AI::IsPlayerOrLean(const Transform* t) const {
    if (!t) return false;
    if (playerTransform && t == playerTransform.get()) return true;
    Transform* lean = LeanPoint();
    return lean && t == lean;
}

void AI::SetAnimState(int state) {
    if (fleeing) state = 2;  // the flight is in the legs, not in the routines' halts and shots
    if (AnimatorComponent) AnimatorComponent->SetInteger("AnimState", state);
}

// The slight random pitch keeps repeated clips from sounding identical.
void AI::PlayVoice(const audio::AudioClipRef& clip, float volume) {
    if (!clip || !vocalFx || !vocalFx->isActiveAndEnabled()) return;
    vocalFx->volume = volume;
    vocalFx->pitch = random().Range(0.94f, 1.0f);
    vocalFx->spatialBlend = 1.0f;
    vocalFx->PlayOneShot(clip);
}

// The mark needs a living NPC whose target is the player or the lean object, plus sight, hearing
// or a recent hit. A hit at time 100 keeps it up until just before 106. The objects are built at
// the first alert and then only switched on and off, so an NPC that never notices the player
// creates none.
void AI::ShowAlertCue() {
    bool dead = CharacterDamageComponent && CharacterDamageComponent->dead;
    alerted = !dead && IsPlayerOrLean(target.get()) && (targetVisible || heardPlayer || Now() < attackedTime + 6);
    if (!alerted && !alertCue_) return;
    if (!alertCue_) {
        // A yellow exclamation mark a little over the head: a bar and a dot, lit so it reads far off.
        engine::GameObject& cue = engine().CreateObject("AlertCue", &transform());
        cue.transform().localPosition = {0, 1.3f, 0};
        cue.layer = 2;  // sight and shots pass through it
        auto bar = cue.AddComponent<render::MeshRenderer>();
        bar->size = {0.1f, 0.3f, 0.1f};
        bar->color = {1, 0.78f, 0.1f, 1};
        bar->emissive = {0.9f, 0.65f, 0.05f, 1};
        bar->castShadows = false;
        engine::GameObject& dot = engine().CreateObject("Dot", &cue.transform());
        dot.layer = 2;
        dot.transform().localPosition = {0, -0.25f, 0};
        auto d = dot.AddComponent<render::MeshRenderer>();
        d->size = {0.1f, 0.1f, 0.1f};
        d->color = bar->color;
        d->emissive = bar->emissive;
        d->castShadows = false;
        alertCue_ = cue.ref();
    }
    if (alertCue_->activeSelf() != alerted) alertCue_->SetActive(alerted);
}

// A scene without mission hooks holds nobody back once the player is not in the air.
bool AI::HeldBeforeStart() const {
    if (Freefall::PlayerInTheAir()) return true;  // a player on a glider cannot answer fire
    const kit::MissionHooks* mission = kit::MissionHooks::Find();
    return mission && !mission->playStarted();
}

// Player, transform and walker are overwritten even with null, while PlayerWeaponsComponent keeps
// its old value when no weapon object turns up.
void AI::FindPlayer() {
    kit::PlayerLocator::Found found = kit::PlayerLocator::Find();
    if (!found) {
        // A scene without a player camera locator or rig: the object tagged "Player" and the weapon
        // inventory below it answer the same questions.
        if (engine::GameObject* p = engine().FindWithTag("Player")) {
            found.playerObj = p->ref();
            if (auto inv = p->GetComponentInChildren<kit::WeaponInventory>(true))
                found.weaponObj = inv->gameObject().ref();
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
    // -16 stands for "not hit yet": it lies far enough before time 0 that the 6-second alert
    // window is already over. Copying it to seenAttackedTime_ keeps this reset from looking like a
    // hit in Update.
    attackedTime = -16;
    seenAttackedTime_ = attackedTime;
    if (jokeFx) jokePlaying = -2 * jokeFx->length();
    collisionState = false;
    // Nothing is left half-done from an earlier life.
    attackFinished = true;
    turning = false;
    cancelRotate = false;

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
    // Created only when absent, so enabling the object again does not stack up more sources.
    if (!footstepsFx) footstepsFx = makeSource(footStepVol);
    if (!vocalFx) vocalFx = makeSource(vocalVol);

    searchMask = kSearchMask;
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
    colliders = gameObject().GetComponentsInChildren<physics::Collider>(true);
    // Has to come before SpawnNPC, which raises attackRange to 2048 for a hunter; at the first
    // enable this copy holds the configured range.
    attackRangeAmt = attackRange;
    SetAnimState(0);

    // With `spawned` set, neither OnEnable nor Start begins any behaviour; SpawnNPC has to be
    // called separately.
    if (!spawned) {
        // Scene objects are enabled before the scene's navigation mesh is built: their first spawn
        // waits for the start step, when the agent stands on the mesh.
        if (!startDone_ && (!agent || !agent->isOnNavMesh()))
            spawnPending_ = true;
        else
            SpawnNPC();
    }
}

void AI::Start() {
    if (spawnPending_) {
        spawnPending_ = false;
        SpawnNPC();
    }
    // From here on, enabling the object again goes straight to SpawnNPC instead of waiting for a
    // start step.
    startDone_ = true;
    engine::GameObject* mgr = engine().Find("NPC Manager");
    auto registry = mgr ? mgr->GetComponent<kit::NpcRegistry>() : Ref<kit::NpcRegistry>();
    // Without a registry the rest is skipped too: no second player search and no random removal.
    if (!registry) {
        engine::LogError("AI on '" + gameObject().Path() + "': the scene has no \"NPC Manager\" with an NPC registry");
        return;
    }
    NPCMgrObj = mgr->ref();
    NPCRegistryComponent = registry;
    registry->Register(*this);
    FindPlayer();
    float r = random().Value();
    // With a chance of 0.3, a roll of 0.25 keeps the NPC and 0.7 removes it.
    if (r > randomSpawnChance) engine().Destroy(gameObject());
}

void AI::SpawnNPC() {
    // A repeated call must not leave two sets of routines running. The flags are reset by hand
    // because a routine stopped midway cannot do it, and a stale `turning` or `attackFinished`
    // would block the turn towards the shooter in Update.
    StopAllRoutines();
    attackFinished = true;
    turning = false;
    cancelRotate = false;
    // Returns after the stop above, so an NPC off the mesh is left with no routine running.
    if (!agent || !agent->isOnNavMesh()) {
        engine::Log(
            "<color=red>NPC can't find Navmesh:</color> Please bake Navmesh for this scene or reposition NPC closer "
            "to navmesh.");
        return;
    }
    spawnTime = Now();
    StartRoutine(PlayFootSteps(), "PlayFootSteps");
    // Needed only when the animated model is a separate object from the one the agent moves.
    if (objectWithAnims && objectWithAnims.get() != &transform()) StartRoutine(UpdateModelYaw(), "UpdateModelYaw");

    // A hunter has the player as its target from the start, without having to see them.
    // AttackTarget starts even while play is held; only the first walk towards the player is
    // skipped then.
    if (huntPlayer) {
        factionNum = 2;
        target = playerTransform;
        targetEyeHeight = CapsuleHeight() * 0.25f;
        attackRange = 2048;
        if (playerTransform)
            lastVisibleTargetPosition = playerTransform->position() + playerTransform->up() * (CapsuleHeight() * 0.25f);
        StartRoutine(AttackTarget(), "AttackTarget");
        speedAmt = runSpeed;
        if (playerTransform && !HeldBeforeStart()) TravelToPoint(playerTransform->position());
        return;
    }
    // Waypoints are numbered from 1: in a group of 4, 1 to 4 are valid, while 0 or 5 logs the
    // warning. When no waypoint comes back, control falls through to standing guard below.
    if (!standWatch && waypointGroup) {
        auto wp = waypointGroup->Waypoint(firstWaypoint);
        int count = static_cast<int>(waypointGroup->wayPoints.size());
        if (firstWaypoint < 1 || firstWaypoint > count)
            engine::LogWarning("AI on '" + gameObject().Path() + "': firstWaypoint " + std::to_string(firstWaypoint) +
                               " is not a waypoint of its group (1.." + std::to_string(count) + "); it stands guard");
        if (wp) {
            curWayPoint = wp;
            speedAmt = runSpeed;
            // The first waypoint replaces the spot recorded in OnEnable as the start position.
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
        seenAttackedTime_ = attackedTime;
        if (AnimatorComponent && attackedTime > -16) AnimatorComponent->SetTrigger("Hit");
        // A shot from the player turns the NPC to where it came from (unless it runs or is held).
        auto weapon =
            PlayerWeaponsComponent ? PlayerWeaponsComponent->CurrentWeaponBehavior() : Ref<kit::WeaponBehavior>();
        // The shooter is judged by time alone: a shot at 20.0 claims a hit noticed at 20.3, but
        // not one at 20.5.
        bool byPlayer = weapon && Now() < weapon->lastShotTime + 0.5f;
        bool dead = CharacterDamageComponent && CharacterDamageComponent->dead;
        // `turning` and `attackFinished` keep a burst of hits from starting overlapping turns or
        // breaking into an attack in progress.
        if (attackedTime > -16 && byPlayer && playerTransform && !dead && !fleeing && !frozenForBulletCam && !turning &&
            attackFinished && gameObject().activeInHierarchy())
            StartRoutine(RotateTowards(playerTransform->position(), 20, 2, false), "RotateTowards");
    }
    ShowAlertCue();
    DrawDebug();
}

}  // namespace enemies
