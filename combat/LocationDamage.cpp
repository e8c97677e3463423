/*
 * Carries a hit on one body part to the enemy's health and triggers the feedback around it.
 * ApplyDamage only packs its arguments into a Hit; TakeHit stamps the part's own data on it and
 * either lands it at once through executeApplyDamage or stores it in deferred_ until KillSHOT.
 * Hits by others than the player go to the health unscaled, while the player's are reported,
 * scaled, dealt and then tested for a kill moment. That test reads the remaining hit points, so it
 * has to follow the damage.
 */
#include "combat/LocationDamage.h"

#include <utility>

#include "combat/AchievementUI.h"
#include "combat/BulletCamShot.h"
#include "combat/Manager.h"
#include "platform/kit/CharacterHealth.h"
#include "platform/kit/MissionHooks.h"
#include "platform/kit/OneShotAudio.h"
#include "platform/kit/PlayerController.h"
#include "platform/kit/SlowMotion.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace combat {

using engine::Ref;
using engine::Vec3;

void LocationDamage::OnEnable() {
    myTransform = transform().ref();
    thisRigidBody = GetComponent<physics::Rigidbody>();
    // Enabling the part again allows it one more kill moment.
    headShotState = false;
}

void LocationDamage::ApplyDamage(float damage, Vec3 attackDir, Vec3 attackerPos, Ref<engine::Transform> attacker,
                                 bool isPlayer, bool isExplosion) {
    TakeHit(kit::Hit::From(damage, attackDir, attackerPos, std::move(attacker), isPlayer, isExplosion));
}

void LocationDamage::TakeHit(const kit::Hit& arriving) {
    if (!AIComponent || !AIComponent->CharacterDamageComponent) {
        engine::Log(
            "<color=red>LocationDamage:</color> NPC body part hit without reference to its main AI script "
            "component, please set reference in inspector.");
        return;
    }
    // The incoming hit is const and knows nothing of this part, so a copy receives the part, the
    // body and the push.
    kit::Hit hit = arriving;
    hit.part = bodyPart;
    // Cached when enabled; a body added after this part (a part built in code) is found now.
    if (!thisRigidBody) thisRigidBody = GetComponent<physics::Rigidbody>();
    hit.body = thisRigidBody;
    hit.push = damageForce;
    // Only the player's own shots are replayed by the bullet camera; the rest land at once.
    if (specialAttack && hit.flags.fromPlayer && !hit.flags.explosion && gameManager) {
        if (auto cam = gameManager->GetComponent<BulletCamShot>()) {
            // Stored before the camera starts, so KillSHOT finds the hit however soon it is
            // called. No damage has been dealt when this returns.
            deferred_ = hit;
            cam->startBulletCam(transform().ref(), AIComponent);
            return;
        }
        engine::LogWarning("LocationDamage on '" + ObjectPath() + "': '" + gameManager->name +
                           "' has no BulletCamShot; the hit lands at once");
    }
    executeApplyDamage(hit);
}

void LocationDamage::HeadShotBanner() {
    if (kit::MissionHooks* hooks = kit::MissionHooks::Find()) hooks->HeadShotFire();
}

void LocationDamage::PlayHeadShot() {
    kit::OneShotAudio::PlayClipAt(headShot, transform().position(), 0.6f, 0, 1, 1, 500);
}

void LocationDamage::executeApplyDamage(const kit::Hit& hit) {
    engine::Log("executedam");
    // Tested again although TakeHit did so, because a deferred hit lands later and the enemy may
    // be gone by then.
    if (!AIComponent || !AIComponent->CharacterDamageComponent) {
        engine::LogWarning("LocationDamage on '" + ObjectPath() + "': the enemy's health is gone; the hit is lost");
        return;
    }
    kit::CharacterHealth& health = *AIComponent->CharacterDamageComponent;
    if (bodyPart == BodyPart::Head) {
        HeadShotBanner();
        PlayHeadShot();
        if (auto sphere = GetComponent<physics::SphereCollider>()) sphere->SetEnabled(false);
    }
    // Leaving here skips the multiplier, the body part report and the kill moment for hits that
    // are not the player's.
    if (!hit.flags.fromPlayer) {
        health.TakeHit(hit);
        return;
    }
    checkAttackOnPart();
    kit::Hit scaled = hit;
    // A multiplier of 2.5 turns a hit of 20 into 50. The scaling is done on a copy, so the
    // caller's hit keeps its amount.
    scaled.amount = damageMultiplier * hit.amount;
    health.TakeHit(scaled);
    KillMoment(scaled, health);
}

// Despite the clip's name, the body part is not tested: a killing shot on a leg qualifies too, as
// long as headShot is set on that part.
void LocationDamage::KillMoment(const kit::Hit& hit, const kit::CharacterHealth& health) {
    // Tested in this order.
    if (!headShot || headShotState) return;
    if (health.hitPoints > 0) return;
    Vec3 here = myTransform ? myTransform->position() : transform().position();
    // Written as a negated comparison, so a distance that is not a number is rejected as well.
    // Exactly 15 is already too far.
    if (!(Vec3::Distance(here, hit.sourcePosition) < 15)) return;
    if (hit.flags.explosion) return;
    PlayHeadShot();
    ++killMoments;
    float r = random().Value();
    // A chance of 0.3 with a draw of 0.25 starts the slow motion, while a draw of 0.4 does not.
    // The sound and the count above happen either way.
    if (sloMoKillChance >= r) {
        if (kit::PlayerController* pc = kit::PlayerController::Of(hit))
            pc->StartBulletTime(sloMoTime);
        else
            engine::LogWarning("LocationDamage on '" + ObjectPath() + "': no player controller for the slow motion");
    }
    // Set whether or not slow motion began, so this part has no further kill moment until
    // OnEnable.
    headShotState = true;
}

void LocationDamage::checkAttackOnPart() {
    if (!AIComponent) return;
    auto manager = AIComponent->brainObject().GetComponent<Manager>();
    if (!manager) return;
    AchievementUI* ui = nullptr;
    if (manager->gameManager)
        if (auto a = manager->gameManager->GetComponent<AchievementUI>()) ui = a.get();
    // The banner needs only the Manager on the enemy's brain object; the achievement report also
    // needs an AchievementUI, hence the separate null tests.
    if (bodyPart == BodyPart::Neck) {
        if (ui) ui->shotAtBodyPart("neck");
    } else if (bodyPart == BodyPart::Head) {
        if (ui) ui->shotAtBodyPart("head");
        engine::Log("HEAD SHOT OCCURED");
        HeadShotBanner();
    }
}

void LocationDamage::KillSHOT() {
    engine::Log("kill shot");
    // A stored hit lands once; a second call (a second bullet) has nothing to deliver.
    if (deferred_) {
        // The exchange empties deferred_ before the damage runs, so a nested call cannot land the
        // same hit twice.
        kit::Hit hit = *std::exchange(deferred_, std::nullopt);
        executeApplyDamage(hit);
    }
    // Runs even when no hit was stored, so the call also serves to end slow motion.
    kit::SlowMotion::ClearAll();
}

void LocationDamage::OnCollisionEnter(physics::Collision& collision) {
    if (!AIComponent || !AIComponent->brainComponent().isEnabled()) return;
    if (!collision.gameObject) return;
    auto other = collision.gameObject->GetComponent<LocationDamage>();
    // Only a part whose own brain is enabled, touching a part whose brain is disabled, gets past
    // these tests. The pair then stops colliding, so an active enemy is not blocked by an inactive
    // one.
    if (!other || !other->AIComponent || other->AIComponent->brainComponent().isEnabled()) return;
    auto mine = GetComponent<physics::Collider>();
    if (mine && collision.collider) physics::Physics::IgnoreCollision(*collision.collider, *mine);
}

void LocationDamage::Describe(engine::Describer<LocationDamage>& d) {
    d.field("AIComponent", &LocationDamage::AIComponent);
    d.field("damageMultiplier", &LocationDamage::damageMultiplier);
    d.field("damageForce", &LocationDamage::damageForce);
    d.field("headShot", &LocationDamage::headShot);
    d.field("sloMoKillChance", &LocationDamage::sloMoKillChance);
    d.field("sloMoTime", &LocationDamage::sloMoTime);
    d.field("bodyPart", &LocationDamage::bodyPart);
    d.field("specialAttack", &LocationDamage::specialAttack);
    d.field("gameManager", &LocationDamage::gameManager);
    d.field("killMoments", &LocationDamage::killMoments);
    d.op("ApplyDamage", &LocationDamage::ApplyDamage);
    d.op("KillSHOT", &LocationDamage::KillSHOT);
}

}  // namespace combat
