/*
 * Decides whether the NPC sees or hears its target and leaves the answer in shared fields such as
 * targetVisible, heardPlayer and timeout. CanSeeTarget first drops a target that is gone, then may
 * take the player by hearing or hunting, then chooses between his body and his lean point, and
 * last tests range, facing and a ray. The order matters, as the early stages can change the target
 * that the later ones test. Changing faction and switching the agent are separate small commands.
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

// ---------------------------------------------------------------- perception

void AI::CanSeeTarget() {
    float now = Now();
    // For the first second after spawning the senses are off and the fields keep their values.
    if (now < spawnTime + 1 || HeldBeforeStart()) return;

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
    // Faction 1 leaves the player alone until he has attacked it.
    if ((factionNum != 1 || playerAttacked) && HasCapsule() && playerTransform) {
        float capsule = CapsuleHeight();
        float d = Vec3::Distance(EyePoint(), PlayerAimPoint());
        Transform* tgt = target.get();
        auto weapon =
            PlayerWeaponsComponent ? PlayerWeaponsComponent->CurrentWeaponBehavior() : Ref<kit::WeaponBehavior>();
        // A shot is listened for while the NPC has no target but the player, so a fight with
        // another NPC is not broken off for it.
        if (!heardPlayer && !huntPlayer && now > walker->dropTime + 2.5f && d < listenRange &&
            (!tgt || IsPlayerOrLean(tgt)) && weapon) {
            WeaponBehaviorComponent = weapon;
            if (now < weapon->lastShotTime + 2 && !weapon->silenced) {
                if (lean && tgt == lean) {
                    targetEyeHeight = 0;
                    target = lean->ref();
                    pursueTarget = true;
                } else {
                    // Aim a quarter of the capsule's height above the player's origin: 0.5 for a
                    // capsule of 2. The lean point is aimed at directly, hence 0 above.
                    targetEyeHeight = capsule * 0.25f;
                    target = playerTransform;
                }
                timeout = now + 6;
                heardPlayer = true;
                // Hearing ends this step; targetVisible keeps its earlier value until the next
                // call looks.
                return;
            }
        }
        if (huntPlayer) {
            targetEyeHeight = capsule * 0.25f;
            target = playerTransform;
        }
        // Within range, a leaning player is tracked by his lean point if he is over 2 units off
        // and the NPC is already roused. Coming closer than 2 or straightening up switches back to
        // the body.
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

    // Read again, because the stages above may have replaced the target.
    Transform* tgt = target.get();
    bool npcTarget = tgt && TargetAIComponent && TargetAIComponent->brainActive();
    if (!IsPlayerOrLean(tgt) && !npcTarget) {
        targetVisible = false;
        return;
    }

    Vec3 eye = EyePoint();
    targetPos = tgt->position() + tgt->up() * targetEyeHeight;
    targetDistance = Vec3::Distance(eye, targetPos);
    targetDirection = (targetPos - eye).normalized();
    if (targetDistance > attackRangeAmt) {
        sightBlocked = true;
        targetVisible = false;
        return;
    }
    hits.clear();
    // At almost no distance there is no usable direction, so no ray is cast and the target counts
    // as seen.
    if (targetDistance > 1e-4f) {
        physics::RayQuery q;
        q.origin = eye;
        q.direction = targetDirection;
        q.maxDistance = targetDistance;
        q.layerMask = static_cast<std::uint32_t>(searchMask);
        hits = physics::Physics::RaycastAll(q);
    }
    sightBlocked = false;

    // An unroused NPC misses a player behind it unless he sprints. A dot product below -0.45 means
    // more than about 117 degrees from straight ahead.
    if (!huntPlayer && timeout < now && now > attackedTime + 6 && playerTransform && tgt == playerTransform.get() &&
        !heardPlayer && !(walker && walker->sprintActive) &&
        Vec3::Dot(targetDirection, transform().forward()) < -0.45f) {
        sightBlocked = true;
        playerIsBehind = true;
        targetVisible = false;
        return;
    }
    playerIsBehind = false;
    // Hits on the NPC's own body are passed over. Of the rest, the first in the list decides: part
    // of the target means seen, anything else means blocked. No hits at all means a clear view.
    for (const auto& h : hits) {
        Transform* ht = h.transform();
        if (!ht) continue;
        bool inTarget = ht && tgt && ht->IsChildOf(*tgt);
        bool inSelf = ht && ht->IsChildOf(transform());
        if (!inTarget && !inSelf) {
            sightBlocked = true;
            break;
        }
        // For a faction 1 NPC that he has not attacked, the player's own colliders block the view.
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
        pursueTarget = lean && tgt == lean;
        targetVisible = true;
        return;
    }
    // Out of sight but fighting within listenRange, another NPC is still heard, which keeps the
    // interest alive for 6 s.
    if (TargetAIComponent && !huntPlayer && TargetAIComponent->attackTime > now &&
        Vec3::Distance(transform().position(), tgt->position()) < listenRange) {
        timeout = now + 6;
        heardTarget = true;
    }
    targetVisible = false;
}

void AI::ChangeFaction(int factionChange) {
    // A target chosen under the old faction may not suit the new one, so it is dropped.
    target = nullptr;
    factionNum = factionChange;
}

void AI::stopNavmesh() {
    if (!agent) return;
    agent->isStopped = true;
    // With the agent disabled, TravelToPoint returns at once until resumeNavmesh is called.
    agent->SetEnabled(false);
}

void AI::resumeNavmesh() {
    if (!agent) return;
    agent->isStopped = false;
    agent->SetEnabled(true);
}

}  // namespace enemies
