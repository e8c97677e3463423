/*
 * Turns look input into a yaw and a pitch each frame and writes them, with the recoil offset
 * added, to the object's rotation. Update fixes the order: follow a parent that has turned, add
 * the frame's input, let the recoil settle, then Apply. Recoil is held apart from the aim, so a
 * kick fades out without having moved the stored angles. In third person the angles are still kept
 * current, but Update leaves the object's rotation alone.
 */
#include "platform/kit/LookController.h"

#include "platform/kit/PlayerInput.h"

namespace kit {

using engine::Mathf::Clamp;

void LookController::Start() {
    if (!input) input = engine().FindObjectOfType<PlayerInput>(true);
    originalRotation = transform().localRotation;
    baseRotation = engine::Quat::identity();
    parentRotation = engine::Quat::identity();
    // Start looking the way the rig was placed.
    engine::Vec3 e = transform().eulerAngles();
    rotationX = e.y;
    // Wraps the angle to -180..180 before the clamp: an x of 350 counts as -10 and gives a pitch
    // of 10 up. Unwrapped, it would be -350 and clamp to minimumY.
    rotationY = -engine::Mathf::DeltaAngle(0, e.x);
    rotationY = Clamp(rotationY, minimumY, maximumY);
    if (engine::Transform* p = transform().parent()) parentYaw_ = p->eulerAngles().y;
}

void LookController::FollowParent() {
    engine::Transform* p = transform().parent();
    if (!p) return;
    float yaw = p->eulerAngles().y;
    // Takes the short way round, so a parent going from 350 to 10 counts as a turn of 20, not
    // -340.
    float turn = engine::Mathf::DeltaAngle(parentYaw_, yaw);
    parentYaw_ = yaw;
    if (std::abs(turn) > 1e-4f) rotationX = engine::Mathf::Repeat(rotationX + turn, 360.0f);
}

void LookController::Look(float dx, float dy) {
    // At the default 1.5 and 0.1 this is 0.15 degrees per point, so 100 points turn the view 15
    // degrees.
    float scale = sensitivity * degreesPerPixel;
    horizontalDelta = dx * scale;
    rotationX = engine::Mathf::Repeat(rotationX + horizontalDelta, 360.0f);
    rotationY = Clamp(rotationY + (invertY ? -dy : dy) * scale, minimumY, maximumY);
}

void LookController::AddRecoil(float up, float side) {
    recoilY += up;
    recoilX += side;
}

void LookController::Update() {
    // Cleared before the pause check, so a paused frame reports no yaw change instead of the last
    // one.
    horizontalDelta = 0;
    // A paused game does not turn the view.
    if (time().timeScale() <= 0) return;
    FollowParent();
    // In third person the same input turns the orbit: the camera reads yaw and pitch from here and
    // places the rig itself.
    if (PlayerInput* in = input.get()) Look(in->lookX, in->lookY);
    // The share of the kick removed this frame: 0.16 at a rate of 8 and a 0.02 s frame. The cap at
    // 1 makes a long frame end at zero instead of swinging past it.
    float k = std::min(1.0f, recoilRecovery * time().deltaTime());
    recoilX -= recoilX * k;
    recoilY -= recoilY * k;
    if (!thirdPerson) Apply();
}

void LookController::Apply() {
    // Clamped again because the kick comes on top of an already limited pitch: 80 plus a kick of
    // 10 shows as 85.
    float pitch = Clamp(rotationY + recoilY, minimumY, maximumY);
    // Pitch up is a negative rotation about x in the engine's left-handed frame.
    transform().SetRotation(engine::Quat::Euler(-pitch, rotationX + recoilX, 0));
}

void LookController::Describe(engine::Describer<LookController>& d) {
    d.field("baseSensitivity", &LookController::baseSensitivity);
    d.field("sensitivity", &LookController::sensitivity);
    d.field("degreesPerPixel", &LookController::degreesPerPixel);
    d.field("minimumY", &LookController::minimumY);
    d.field("maximumY", &LookController::maximumY);
    d.field("rotationX", &LookController::rotationX);
    d.field("rotationY", &LookController::rotationY);
    d.field("recoilX", &LookController::recoilX);
    d.field("recoilY", &LookController::recoilY);
    d.field("recoilRecovery", &LookController::recoilRecovery);
    d.field("thirdPerson", &LookController::thirdPerson);
    d.field("idleOrbit", &LookController::idleOrbit);
    d.field("input", &LookController::input);
    d.op("Look", &LookController::Look);
    d.op("AddRecoil", &LookController::AddRecoil);
}

}  // namespace kit
