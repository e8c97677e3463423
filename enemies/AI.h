#pragma once
// The enemy brain: registers with "NPC Manager", stands guard, patrols or hunts from its start-up,
// sees (one all-hits ray a step against `searchMask`) and hears (the player's unsilenced shots,
// other NPCs' fights), picks targets by faction, walks and runs on the navigation mesh with an
// animated body, taunts, shouts alerts and shoots through the kit's NPC attack.
//
// Routines: StandWatch or Patrol run for the NPC's life and wait for the AttackTarget they start;
// AttackTarget waits for each Shoot. RotateTowards, PlayFootSteps and UpdateModelYaw run alongside.
// Steps are paced by one frame while `animInit` is set, else by 0.3 s.
//
// The kit reads and writes the brain fields it shares (see platform/kit/NpcBrain.h); the fields are
// described here in this class's own order.
#include <string>
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/kit/CharacterHealth.h"
#include "platform/kit/NpcBrain.h"
#include "platform/kit/PlayerWalker.h"
#include "platform/kit/WaypointGroup.h"
#include "platform/kit/WeaponBehavior.h"
#include "platform/kit/WeaponInventory.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/Physics.h"

namespace enemies {

class AI : public engine::Component, public kit::NpcBrain {
    LS_COMPONENT(AI)
public:
    using Vec3 = engine::Vec3;
    template <class T>
    using Ref = engine::Ref<T>;

    // (spawned: NpcBrain)
    Ref<engine::GameObject> playerObj;
    Ref<engine::Transform> playerTransform;
    Ref<engine::GameObject> NPCMgrObj;
    Ref<engine::GameObject> weaponObj;
    Ref<kit::PlayerWalker> FPSWalker;
    // (NPCAttackComponent, PlayerWeaponsComponent: NpcBrain)
    Ref<kit::WeaponBehavior> WeaponBehaviorComponent;
    Ref<kit::CharacterHealth> TargetCharacterDamageComponent;
    // (CharacterDamageComponent, NPCSpawnerComponent, NPCRegistryComponent, TargetAIComponent: NpcBrain)
    Ref<nav::NavMeshAgent> agent;
    std::vector<Ref<physics::Collider>> colliders;
    bool collisionState = false;
    Ref<anim::Animator> AnimationComponent;
    Ref<anim::Animator> AnimatorComponent;
    float animSpeed = 0;
    bool recycleNpcObjOnDeath = false;
    Ref<engine::Transform> objectWithAnims;
    float randomSpawnChance = 1;
    float runSpeed = 6;
    float walkSpeed = 1;
    float walkAnimSpeed = 1;
    float runAnimSpeed = 1;
    float speedAmt = 1;
    float lastRunTime = 0;
    float idleYaw = 0;
    float movingYaw = 0;
    float yawAmt = 0;
    // (factionNum, ignoreFriendlyFire, playerAttacked, attackedTime: NpcBrain)
    Ref<engine::Transform> myTransform;
    // (upVec, huntPlayer: NpcBrain)
    bool patrolOnce = false;
    bool walkOnPatrol = true;
    Ref<engine::Transform> curWayPoint;
    Ref<kit::WaypointGroup> waypointGroup;
    int firstWaypoint = 1;
    bool standWatch = false;
    bool followPlayer = false;
    bool followOnUse = false;
    bool leadPlayer = false;
    bool orderedMove = false;
    bool playerFollow = false;
    bool animInit = false;
    bool animInitialized = false;
    float commandedTime = 0;
    float talkedTime = 0;
    bool countBackwards = false;
    float pickNextDestDist = 2.5f;
    Vec3 startPosition;
    float spawnTime = 0;
    float vocalVol = 0.7f;
    audio::AudioClipRef stayFx1, stayFx2;
    audio::AudioClipRef followFx1, followFx2;
    audio::AudioClipRef moveToFx1, moveToFx2;
    audio::AudioClipRef jokeFx, jokeFx2;
    int jokeActivate = 33;
    float jokePlaying = 0;
    int jokeCount = 0;
    std::vector<audio::AudioClipRef> tauntSnds;
    bool cancelAttackTaunt = false;
    float lastTauntTime = 0;
    float tauntDelay = 2;
    float tauntChance = 0.5f;
    float tauntVol = 0.7f;
    std::vector<audio::AudioClipRef> alertSnds;
    float alertVol = 0.7f;
    bool alertTaunt = false;
    Ref<audio::AudioSource> vocalFx;
    Ref<audio::AudioSource> footstepsFx;
    std::vector<audio::AudioClipRef> footSteps;
    float footStepVol = 0.5f;
    float walkStepTime = 1;
    float runStepTime = 1;
    float stepInterval = 0;
    float stepTime = 0;
    float shootRange = 15;
    float attackRange = 30;
    float listenRange = 30;
    float shotDuration = 0;
    float shootAnimSpeed = 1;
    float attackRangeAmt = 30;
    // (sneakRangeMod: NpcBrain)
    float shootAngle = 3;
    float delayShootTime = 0.35f;
    float randShotDelay = 0.75f;
    // (eyeHeight: NpcBrain)
    bool drawDebugGizmos = false;
    // (target: NpcBrain)
    bool targetVisible = false;
    float lastVisibleTime = 0;
    Vec3 targetPos;
    float targetRadius = 0;
    // (attackTime: NpcBrain)
    bool attackFinished = true;
    bool turning = false;
    bool cancelRotate = false;
    bool followed = false;
    float targetDistance = 0;
    Vec3 targetDirection;
    std::vector<physics::RaycastHit> hits;
    bool sightBlocked = false;
    // (playerIsBehind, targetEyeHeight: NpcBrain)
    bool pursueTarget = false;
    // (lastVisibleTargetPosition: NpcBrain)
    float timeout = 0;
    // (heardPlayer: NpcBrain)
    bool heardTarget = false;
    // (damaged: NpcBrain)
    bool damagedState = false;
    float lastDamageTime = 0;
    int searchMask = 0;
    physics::RaycastHit attackHit;

    // Held still by the bullet camera (see FreezeForBulletCam).
    bool frozenForBulletCam = false;
    // An NPC alerted to the player (the player is its target and it sees him, heard his shot or
    // was hit in the last 6 s) shows a mark over its head; `alerted` says so.
    bool alerted = false;
    // Set by EvadeAI while the NPC flees: it keeps the running pose whatever its routines ask, and
    // does not stop to turn.
    bool fleeing = false;

    // ---- start-up and perception ----
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void SpawnNPC() override;
    void CanSeeTarget();
    void ChangeFaction(int factionChange);
    void stopNavmesh();
    void resumeNavmesh();

    // ---- routines and commands ----
    engine::Routine StandWatch();
    engine::Routine Patrol();
    engine::Routine AttackTarget();
    engine::Routine Shoot();
    void SearchTarget(Vec3 position);
    void CommandNPC() override;
    void GoToPosition(Vec3 position, bool runToPos) override;

    // ---- body ----
    void TravelToPoint(Vec3 position);
    void SetSpeed(float speed);
    engine::Routine RotateTowards(Vec3 position, float rotationSpeed, float turnTimer, bool attacking);
    engine::Routine UpdateModelYaw();
    engine::Routine PlayFootSteps();
    Ref<engine::Transform> PickNextWaypoint(const Ref<engine::Transform>& currentWaypoint, int curWaypointNumber);
    void InitializeAnim();

    // ---- kit side ----
    void StopForDeath() override;
    void FreezeForBulletCam() override;
    void ReleaseFromBulletCam() override;

    // The eye point: position + upVec × eyeHeight.
    Vec3 EyePoint() const;
    // Whether `t` is the player's transform or the player's lean point.
    bool IsPlayerOrLean(const engine::Transform* t) const;
    // The player has not begun the quest yet (see kit::MissionHooks::playStarted), or is still
    // coming down on the drop-in's glider.
    bool HeldBeforeStart() const;
    engine::Transform* LeanPoint() const;
    // Debug drawing of the sight line, ranges and path (when the debug view is on or drawDebugGizmos).
    void DrawDebug() const;

    static void Describe(engine::Describer<AI>& d);

private:
    float Now() const;
    float CapsuleHeight() const;
    bool HasCapsule() const;
    Vec3 PlayerAimPoint() const;
    void UpdateAttackRange();
    void PlayerCollisionSetup();
    void Halt();
    void FollowStep(bool initAnim);
    void SetAnimState(int state);
    void PlayVoice(const audio::AudioClipRef& clip, float volume);
    float Pace() const { return animInit ? 0.0f : 0.3f; }
    void FindPlayer();
    bool spawnPending_ = false;
    bool startDone_ = false;
    float seenAttackedTime_ = -16;
    // The mark over the head of an NPC alerted to the player (made at its first alert).
    Ref<engine::GameObject> alertCue_;
    void ShowAlertCue();
    // Saved by the bullet-camera freeze, restored on release.
    float frozenWalkSpeed_ = 0;
    bool frozenAgentEnabled_ = false;
    std::vector<Ref<engine::Component>> frozenMovers_;
};

}  // namespace enemies
