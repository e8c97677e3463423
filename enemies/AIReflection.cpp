/*
 * Pairs text names with the brain's fields and methods for the engine's describer. It holds no
 * state and runs no behaviour; each entry is a name and a member pointer. The names are separate
 * strings, so renaming a member leaves its described name as it was, and a new member stays
 * undescribed until it is added here.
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

// ---------------------------------------------------------------- reflection

void AI::Describe(engine::Describer<AI>& d) {
    using T = Transform;
    // Fields inherited from NpcBrain need the type spelled out: a pointer such as &AI::spawned
    // belongs to the base class, and naming the type lets it convert to a pointer to a member of
    // AI.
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
    // Reads 0 during a bullet-camera freeze; the real value then sits in frozenWalkSpeed_, which
    // has no entry here. A value written meanwhile is overwritten on release.
    d.field("walkSpeed", &AI::walkSpeed);
    d.field("walkAnimSpeed", &AI::walkAnimSpeed);
    d.field("runAnimSpeed", &AI::runAnimSpeed);
    // TravelToPoint gives this one value to both the agent and SetSpeed, so the pace and the gait
    // agree.
    d.field("speedAmt", &AI::speedAmt);
    d.field("lastRunTime", &AI::lastRunTime);
    d.field("idleYaw", &AI::idleYaw);
    d.field("movingYaw", &AI::movingYaw);
    // Derived: UpdateModelYaw draws it towards idleYaw or movingYaw each frame, so a value written
    // here does not last.
    d.field("yawAmt", &AI::yawAmt);
    // Writing the number alone keeps the current target; ChangeFaction also clears it.
    d.template field<int>("factionNum", &AI::factionNum);
    d.template field<bool>("ignoreFriendlyFire", &AI::ignoreFriendlyFire);
    d.template field<bool>("playerAttacked", &AI::playerAttacked);
    // A clock time, not a duration. For 6 s after it, CanSeeTarget does not overlook a player
    // behind the NPC.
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
    // InitializeAnim switches this pair. While animInit is true Pace returns 0, otherwise 0.3.
    d.field("animInit", &AI::animInit);
    d.field("animInitialized", &AI::animInitialized);
    d.field("commandedTime", &AI::commandedTime);
    d.field("talkedTime", &AI::talkedTime);
    // The direction of travel along the waypoints. Together with the current index it decides the
    // next one: from 2 of four, false leads to 3 and true to 1.
    d.field("countBackwards", &AI::countBackwards);
    d.field("pickNextDestDist", &AI::pickNextDestDist);
    d.field("startPosition", &AI::startPosition);
    // CanSeeTarget does nothing until a second after this time.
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
    // The two step times are seconds between footsteps, and SetSpeed copies the one for the gait
    // into stepInterval.
    d.field("walkStepTime", &AI::walkStepTime);
    d.field("runStepTime", &AI::runStepTime);
    // Also the sign of movement: above 0 the NPC is moving, and -1 means it stands, which silences
    // the steps and selects idleYaw.
    d.field("stepInterval", &AI::stepInterval);
    d.field("stepTime", &AI::stepTime);
    d.field("shootRange", &AI::shootRange);
    d.field("attackRange", &AI::attackRange);
    // Serves both kinds of hearing, the player's shots and the fights of a targeted NPC.
    d.field("listenRange", &AI::listenRange);
    d.field("shotDuration", &AI::shotDuration);
    d.field("shootAnimSpeed", &AI::shootAnimSpeed);
    // The limit that CanSeeTarget tests and the debug ring shows is this one, not attackRange.
    d.field("attackRangeAmt", &AI::attackRangeAmt);
    d.template field<float>("sneakRangeMod", &AI::sneakRangeMod);
    d.field("shootAngle", &AI::shootAngle);
    d.field("delayShootTime", &AI::delayShootTime);
    d.field("randShotDelay", &AI::randShotDelay);
    d.template field<float>("eyeHeight", &AI::eyeHeight);
    d.field("drawDebugGizmos", &AI::drawDebugGizmos);
    // Setting the target by name does not set TargetAIComponent. A target that is neither the
    // player nor his lean point counts as unseen without an active brain there.
    d.template field<Ref<T>>("target", &AI::target);
    d.field("targetVisible", &AI::targetVisible);
    d.field("lastVisibleTime", &AI::lastVisibleTime);
    d.field("targetPos", &AI::targetPos);
    d.field("targetRadius", &AI::targetRadius);
    // A clock time with two readers: SetSpeed holds back the idle pose until it has passed, and an
    // NPC targeting this one can hear it while it lies ahead.
    d.template field<float>("attackTime", &AI::attackTime);
    // While false, TravelToPoint ignores requests to move.
    d.field("attackFinished", &AI::attackFinished);
    d.field("turning", &AI::turning);
    // A request, not a state: RotateTowards ends on it and clears it.
    d.field("cancelRotate", &AI::cancelRotate);
    d.field("followed", &AI::followed);
    d.field("targetDistance", &AI::targetDistance);
    d.field("targetDirection", &AI::targetDirection);
    // hits and attackHit are ray hits of the last step: state, not scene data.
    d.field("sightBlocked", &AI::sightBlocked);
    d.template field<bool>("playerIsBehind", &AI::playerIsBehind);
    // An offset along the target's up axis, tied to the kind of target: 0 for the lean point, a
    // quarter of the capsule's height for the player's body. Changing target without it shifts the
    // aim.
    d.template field<float>("targetEyeHeight", &AI::targetEyeHeight);
    d.field("pursueTarget", &AI::pursueTarget);
    d.template field<Vec3>("lastVisibleTargetPosition", &AI::lastVisibleTargetPosition);
    // A clock time: a shot heard at 10 s sets it to 16.
    d.field("timeout", &AI::timeout);
    d.template field<bool>("heardPlayer", &AI::heardPlayer);
    d.field("heardTarget", &AI::heardTarget);
    d.template field<bool>("damaged", &AI::damaged);
    d.field("damagedState", &AI::damagedState);
    d.field("lastDamageTime", &AI::lastDamageTime);
    // Held as an int but cast to unsigned for the ray, so -1 sets all 32 layer bits.
    d.field("searchMask", &AI::searchMask);
    // Writing the flag does not freeze anything, and once it is true FreezeForBulletCam returns at
    // once. Use the two operations below, which also save and restore the speed, the movers and
    // the agent.
    d.field("frozenForBulletCam", &AI::frozenForBulletCam);

    d.op("SpawnNPC", &AI::SpawnNPC);
    d.op("CanSeeTarget", &AI::CanSeeTarget);
    d.op("ChangeFaction", &AI::ChangeFaction);
    d.op("stopNavmesh", &AI::stopNavmesh);
    d.op("resumeNavmesh", &AI::resumeNavmesh);
    // These four are coroutines and return a Routine, unlike the plain calls around them.
    d.op("StandWatch", &AI::StandWatch);
    d.op("Patrol", &AI::Patrol);
    d.op("AttackTarget", &AI::AttackTarget);
    d.op("Shoot", &AI::Shoot);
    d.op("SearchTarget", &AI::SearchTarget);
    d.op("CommandNPC", &AI::CommandNPC);
    d.op("GoToPosition", &AI::GoToPosition);
    d.op("TravelToPoint", &AI::TravelToPoint);
    d.op("SetSpeed", &AI::SetSpeed);
    // Also a coroutine: its turn is spread over frames and lasts turnTimer seconds at most.
    d.op("RotateTowards", &AI::RotateTowards);
    d.op("InitializeAnim", &AI::InitializeAnim);
    d.op("FreezeForBulletCam", &AI::FreezeForBulletCam);
    d.op("ReleaseFromBulletCam", &AI::ReleaseFromBulletCam);
    // Names the base without adding its members, which is why the shared brain fields have entries
    // of their own above.
    d.base("NpcBrain");
}

}  // namespace enemies
