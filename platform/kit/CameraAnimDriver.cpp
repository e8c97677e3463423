/*
 * Turns the walker's ground speed and stance into a looping phase, and builds the camera's
 * position and angle offsets from sines of that phase. Update rewrites both offsets on each frame
 * that has game time; Kick only adds to a value that the next Updates work into the pitch and wear
 * off.
 */
#include "platform/kit/CameraAnimDriver.h"

#include <cmath>

#include "platform/kit/PlayerWalker.h"

namespace kit {

void CameraAnimDriver::Start() {
    if (!walker) walker = engine().FindObjectOfType<PlayerWalker>(true);
}

// Quick shots add up, but the cap of 3 holds the kick to 4.5 degrees at the default kickAngle.
void CameraAnimDriver::Kick(float scale) { kick_ = std::min(3.0f, kick_ + scale); }

void CameraAnimDriver::Update() {
    float dt = time().deltaTime();
    if (dt <= 0) return;
    PlayerWalker* w = walker.get();
    float speed = 0, depth = 1;
    if (w && w->grounded && w->moving) {
        float walk = w->walkSpeed > 0 ? w->walkSpeed : 1;
        engine::Vec3 v = w->velocity;
        // Ground speed as a multiple of walking speed: 1 at a walk; rising or falling does not
        // count.
        speed = std::sqrt(v.x * v.x + v.z * v.z) / walk;
        depth = w->prone ? 0.3f : (w->crouched ? 0.6f : 1.0f);
    }
    if (speed > 0.05f) {
        phase_ = engine::Mathf::Repeat(phase_ + bobRate * speed * dt, 2 * engine::Mathf::PI);
    } else {
        // Settle to the rest pose rather than freeze mid-step.
        phase_ = engine::Mathf::MoveTowards(phase_, phase_ < engine::Mathf::PI ? 0 : 2 * engine::Mathf::PI, 4 * dt);
    }
    // Past 1.6 times walking speed the bob gets faster but no deeper.
    float amp = std::min(speed, 1.6f) * depth;
    // The height runs from 0 up to bobHeight * amp twice per phase cycle and never dips below the
    // rest pose.
    camPosAnim = {std::sin(phase_) * bobSide * amp, -std::fabs(std::cos(phase_)) * bobHeight * amp + bobHeight * amp,
                  0};
    // Falls by 10 a second, so a kick of 1 is gone in 0.1 s.
    kick_ = std::max(0.0f, kick_ - 10 * dt);
    camAngleAnim = {std::sin(phase_) * bobAngle * amp, std::sin(2 * phase_) * bobAngle * 0.5f * amp - kick_ * kickAngle,
                    std::sin(phase_) * bobAngle * 0.5f * amp};
}

void CameraAnimDriver::Describe(engine::Describer<CameraAnimDriver>& d) {
    d.field("camPosAnim", &CameraAnimDriver::camPosAnim);
    d.field("camAngleAnim", &CameraAnimDriver::camAngleAnim);
    d.field("bobRate", &CameraAnimDriver::bobRate);
    d.field("bobHeight", &CameraAnimDriver::bobHeight);
    d.field("bobSide", &CameraAnimDriver::bobSide);
    d.field("bobAngle", &CameraAnimDriver::bobAngle);
    d.field("kickAngle", &CameraAnimDriver::kickAngle);
    d.field("walker", &CameraAnimDriver::walker);
    d.op("Kick", &CameraAnimDriver::Kick);
}

}  // namespace kit
