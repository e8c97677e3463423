/*
 * Moves the player each frame by casting rays from the capsule and placing the object itself.
 * Update turns input into stance changes and one call of Step, which sets the velocity, shortens
 * the flat move at walls, then snaps to the ground or falls, and last eases the lean. Crouch and
 * Prone ask HeadRoom before growing taller and leave the resizing to ApplyStance. The grounded
 * flag carries over between steps: jump and sprint read what the step before left there.
 */
#include "platform/kit/PlayerWalker.h"

#include <algorithm>

#include "platform/kit/PlayerController.h"
#include "platform/kit/PlayerInput.h"
#include "platform/kit/ShotPhysics.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Physics.h"

namespace kit {

using engine::Vec3;

namespace {
// At a wall this gap stays open. At the ground it only lengthens the ray; the snap puts the
// capsule's bottom on the hit point itself.
constexpr float kSkin = 0.04f;  // gap kept to walls and ground
}

float PlayerWalker::capsuleHeight() const { return capsule ? capsule->height : standHeight; }
float PlayerWalker::capsuleRadius() const { return capsule ? capsule->radius : 0.4f; }

namespace {
// The capsule's centre above the object's origin (upright player, unscaled).
float CentreOffset(const physics::CapsuleCollider* c) { return c ? c->center.y : 0.0f; }
}  // namespace

// ApplyStance may lift or lower the object, so the fall's start height is taken after it. Left at
// 0, it would count as a fall for a player who starts below that height.
void PlayerWalker::Start() {
    if (!capsule) capsule = GetComponent<physics::CapsuleCollider>();
    ApplyStance();
    fallStartY_ = transform().position().y + CentreOffset(capsule.get());
}

// One ray, from just under the present top to where the new top would be with the feet in place.
// Crouched to standing (1.2 to 2): it starts 0.55 above the centre and runs 0.85, ending at 1.4,
// which is 2 above the feet at -0.6. Shrinking needs no test.
bool PlayerWalker::HeadRoom(float height) const {
    float current = capsuleHeight();
    if (height <= current) return true;
    // From the current top, is there room for the extra height?
    Vec3 top = transform().position() + Vec3::up() * (CentreOffset(capsule.get()) + current * 0.5f - 0.05f);
    auto hit = CastShot(top, Vec3::up(), height - current + 0.05f, gameObject(), nullptr,
                        static_cast<std::uint32_t>(groundMask));
    return !hit;
}

void PlayerWalker::ApplyStance() {
    float wanted = prone ? proneHeight : (crouched ? crouchHeight : standHeight);
    // Read before the capsule changes, since the shift below needs the difference: from 1.2 to 2
    // the object rises 0.4. In the air it does not move, so the capsule grows or shrinks around
    // its centre.
    float old = capsuleHeight();
    if (capsule && capsule->height != wanted) {
        capsule->height = wanted;
        capsule->MarkShapeDirty();
        // Keep the feet where they are: the object sits at the capsule's centre.
        if (grounded) transform().SetPosition(transform().position() + Vec3::up() * ((wanted - old) * 0.5f));
    }
    midPos = prone ? proneCamHeight : (crouched ? crouchCamHeight : standCamHeight);
}

// Also the way out of prone: true rises to a crouch, false to standing, each only if it fits. A
// refusal changes nothing and reports nothing. Prone is cleared here and crouched in Prone(true),
// so these two methods never leave both set.
void PlayerWalker::Crouch(bool value) {
    if (value == crouched && !prone) return;
    if (!value && !HeadRoom(standHeight)) return;
    if (value && prone && !HeadRoom(crouchHeight)) return;
    crouched = value;
    prone = false;
    ApplyStance();
}

// Going prone clears crouched, so getting up again leads to standing unless something else has set
// crouched meanwhile.
void PlayerWalker::Prone(bool value) {
    if (value == prone) return;
    if (!value && !HeadRoom(crouched ? crouchHeight : standHeight)) return;
    prone = value;
    if (value) crouched = false;
    ApplyStance();
}

// Speed and fall are wiped, so a drop before the move does not count at the landing after it. The
// start height is that of the capsule's centre, the same measure Step uses.
void PlayerWalker::Teleport(Vec3 position) {
    transform().SetPosition(position);
    velocity = {};
    fallStartY_ = position.y + CentreOffset(capsule.get());
    fallingDistance = 0;
    teleportTime = time().time();
}

void PlayerWalker::Update() {
    float dt = time().deltaTime();
    if (dt <= 0) return;
    auto in = GetComponent<PlayerInput>();
    bool live = in && inputEnabled;
    if (live) {
        if (in->pronePress)
            Prone(!prone);
        else if (in->crouchPress)
            prone ? Prone(false) : Crouch(!crouched);
    }
    // Read after the stance keys, so a crouch and a jump pressed in the same frame end with the
    // player standing.
    bool jump = live && in->jumpPress;
    if (jump && (crouched || prone)) {
        // Jump first stands the player up.
        prone ? Prone(false) : Crouch(false);
        // The press is spent on getting up, even where a ceiling refuses it; leaving the ground
        // takes another press.
        jump = false;
    }
    // Step runs with input off as well, on zeros, so the player still falls and the lean returns
    // to the middle.
    Step(dt, live ? in->moveX : 0, live ? in->moveY : 0, live && in->sprintHold, jump, live && in->leanLeftHold,
         live && in->leanRightHold);
}

void PlayerWalker::Step(float dt, float moveX, float moveY, bool sprint, bool jump, bool leanLeft, bool leanRight) {
    if (dt <= 0) return;
    engine::Transform& t = transform();
    inputX = moveX;
    inputY = moveY;

    // Walk the way the view faces, on the ground plane.
    Vec3 fwd = t.forward();
    if (auto pc = GetComponent<PlayerController>(); pc && pc->mainCamera) fwd = pc->mainCamera->forward();
    fwd.y = 0;
    // A view straight up or down leaves no flat direction to normalise; world forward stands in
    // for it.
    fwd = fwd.sqrMagnitude() > 1e-6f ? fwd.normalized() : Vec3::forward();
    Vec3 right = Vec3::Cross(Vec3::up(), fwd);

    // In the air this is false, so the speed there is walkSpeed.
    sprintActive = sprint && moveY > 0.1f && grounded && !crouched && !prone;
    float speed = prone ? proneSpeed : (crouched ? crouchSpeed : (sprintActive ? sprintSpeed : walkSpeed));
    // The clamp keeps a diagonal (1, 1) from being 1.41 times as fast, while a half-tilted stick
    // still walks at half speed.
    Vec3 wish = Vec3::ClampMagnitude(right * moveX + fwd * moveY, 1.0f) * speed;
    velocity.x = wish.x;
    velocity.z = wish.z;

    if (jump && grounded) {
        velocity.y = jumpSpeed;
        jumping = true;
        grounded = false;
    }
    // Applied on the ground too; the snap below sets it back to 0, and past an edge it starts the
    // fall.
    velocity.y -= gravity * dt;

    float half = capsuleHeight() * 0.5f;
    float radius = capsuleRadius();
    float offset = CentreOffset(capsule.get());
    Vec3 pos = t.position() + Vec3::up() * offset;  // the capsule's centre
    auto mask = static_cast<std::uint32_t>(groundMask);

    // Walls: stop short of the first thing in the way.
    Vec3 flat{velocity.x * dt, 0, velocity.z * dt};
    float len = flat.magnitude();
    if (len > 1e-5f) {
        Vec3 dir = flat / len;
        float allowed = len;
        // Three rays: at the centre and 0.6 m above and below it for a 2 m capsule. The nearest
        // hit decides. Distances count from the capsule's axis: a wall at 0.48 leaves 0.48 - 0.4 -
        // 0.04 = 0.04 m of the move. A wall already closer gives 0, never a push back.
        for (float h : {0.0f, half * 0.6f, -half * 0.6f}) {
            auto hit = CastShot(pos + Vec3::up() * h, dir, len + radius + kSkin, gameObject(), nullptr, mask);
            if (hit) allowed = std::min(allowed, std::max(0.0f, hit->distance - radius - kSkin));
        }
        pos += dir * allowed;
    }

    // Ground: snap to it when falling onto it, fall otherwise.
    float down = std::max(0.0f, -velocity.y * dt);
    // The ray reaches as far as this step would fall, so a fast fall cannot pass through the floor
    // between two steps.
    auto ground = CastShot(pos, Vec3::down(), half + down + kSkin, gameObject(), nullptr, mask);
    if (ground && velocity.y <= 0) {
        pos.y = ground->point.y + half;
        if (!grounded) fallingDistance = std::max(0.0f, fallStartY_ - pos.y);
        grounded = true;
        jumping = false;
        velocity.y = 0;
        fallStartY_ = pos.y;
    } else {
        pos.y += velocity.y * dt;
        grounded = false;
        // Holds the highest point since leaving the ground, so the drop is measured from the top
        // of a jump and not from take-off.
        fallStartY_ = std::max(fallStartY_, pos.y);
        fallingDistance = std::max(0.0f, fallStartY_ - pos.y);
    }
    // The landing step keeps the distance fallen for others to read; the next step on the ground
    // clears it.
    if (grounded && wasGrounded_) fallingDistance = 0;
    wasGrounded_ = grounded;
    t.SetPosition(pos - Vec3::up() * offset);

    moving = grounded && Vec3{velocity.x, 0, velocity.z}.magnitude() > 0.1f;

    // Lean only standing or crouched on the ground, not while sprinting.
    float leanWanted = (grounded && !sprintActive && !prone) ? (leanRight ? 1.0f : 0.0f) - (leanLeft ? 1.0f : 0.0f) : 0;
    // At a leanSpeed of 4 a full lean takes a quarter of a second. Both keys held cancel out.
    leanAmt = engine::Mathf::MoveTowards(leanAmt, leanWanted, leanSpeed * dt);
    leanPos = leanAmt * leanDistance;
    if (leanObj) {
        Vec3 lp = leanObj->transform().localPosition;
        lp.x = leanPos;
        leanObj->transform().localPosition = lp;
    }
    midPos = prone ? proneCamHeight : (crouched ? crouchCamHeight : standCamHeight);
}

// Setting crouched or prone as plain fields changes speed and camera height in the next Step but
// not the capsule; the Crouch and Prone ops do all of it.
void PlayerWalker::Describe(engine::Describer<PlayerWalker>& d) {
    d.field("walkSpeed", &PlayerWalker::walkSpeed);
    d.field("sprintSpeed", &PlayerWalker::sprintSpeed);
    d.field("crouchSpeed", &PlayerWalker::crouchSpeed);
    d.field("proneSpeed", &PlayerWalker::proneSpeed);
    d.field("jumpSpeed", &PlayerWalker::jumpSpeed);
    d.field("gravity", &PlayerWalker::gravity);
    d.field("standHeight", &PlayerWalker::standHeight);
    d.field("crouchHeight", &PlayerWalker::crouchHeight);
    d.field("proneHeight", &PlayerWalker::proneHeight);
    d.field("standCamHeight", &PlayerWalker::standCamHeight);
    d.field("crouchCamHeight", &PlayerWalker::crouchCamHeight);
    d.field("proneCamHeight", &PlayerWalker::proneCamHeight);
    d.field("camDampTime", &PlayerWalker::camDampTime);
    d.field("leanDistance", &PlayerWalker::leanDistance);
    d.field("leanSpeed", &PlayerWalker::leanSpeed);
    d.field("groundMask", &PlayerWalker::groundMask);
    d.field("capsule", &PlayerWalker::capsule);
    d.field("leanObj", &PlayerWalker::leanObj);
    d.field("leanCol", &PlayerWalker::leanCol);
    d.field("mainObj", &PlayerWalker::mainObj);
    d.field("leanAmt", &PlayerWalker::leanAmt);
    d.field("leanPos", &PlayerWalker::leanPos);
    d.field("midPos", &PlayerWalker::midPos);
    d.field("grounded", &PlayerWalker::grounded);
    d.field("crouched", &PlayerWalker::crouched);
    d.field("prone", &PlayerWalker::prone);
    d.field("sprintActive", &PlayerWalker::sprintActive);
    d.field("jumping", &PlayerWalker::jumping);
    d.field("moving", &PlayerWalker::moving);
    d.field("fallingDistance", &PlayerWalker::fallingDistance);
    d.field("dropTime", &PlayerWalker::dropTime);
    d.field("inputEnabled", &PlayerWalker::inputEnabled);
    d.op("Crouch", &PlayerWalker::Crouch);
    d.op("Prone", &PlayerWalker::Prone);
    d.op("Teleport", &PlayerWalker::Teleport);
}

}  // namespace kit
