#include "platform/kit/Breath.h"

#include <algorithm>
#include <cmath>

namespace kit {

void Breath::Reset() {
    gauge = 1;
    holding = exhausted = waitRelease_ = false;
    exertion = 0;
    phase_ = 0;
    scopedFor_ = 0;
    sway = {};
}

float Breath::Amplitude(const BreathInput& in) const {
    if (in.reduceMotion || !in.scoped) return 0;
    float a = swayDegrees;
    if (in.prone)
        a *= proneScale;
    else if (in.crouched)
        a *= crouchScale;
    a *= 1 + sprintScale * exertion;
    // The rifle settles into the shoulder: the breathing shows in over the first seconds.
    a *= std::min(1.0f, scopedFor_ / std::max(0.01f, settleSeconds));
    if (exhausted) a *= exhaustedScale;
    if (holding) a *= heldScale;
    return a;
}

void Breath::Update(float dt, const BreathInput& in) {
    if (!(dt > 0) || !std::isfinite(dt)) return;  // paused: the breath stands still too

    scopedFor_ = in.scoped ? scopedFor_ + dt : 0;
    if (in.sprinting)
        exertion = std::min(1.0f, exertion + dt / std::max(0.01f, exertionRise));
    else
        exertion = std::max(0.0f, exertion - dt / std::max(0.01f, exertionFade));

    if (!in.holdPressed) waitRelease_ = false;
    bool wantHold = in.holdPressed && in.scoped && !exhausted && !waitRelease_;
    if (wantHold && gauge > 0) {
        holding = true;
        gauge -= dt / std::max(0.01f, holdSeconds);
        if (gauge <= 0) {
            gauge = 0;
            holding = false;
            exhausted = true;
            waitRelease_ = true;
        }
    } else {
        holding = false;
        gauge = std::min(1.0f, gauge + dt / std::max(0.01f, recoverSeconds));
        if (exhausted && gauge >= 1) exhausted = false;
    }

    // A slow figure of eight: one pitch cycle per breath, yaw at half the rate.
    float rate = breathsPerSecond * (1 + exertion) * (exhausted ? 1.5f : 1.0f);
    if (!holding) phase_ = std::fmod(phase_ + dt * rate * 2 * engine::Mathf::PI, 4 * engine::Mathf::PI);
    float a = Amplitude(in);
    sway = {a * std::sin(phase_ * 0.5f), a * std::sin(phase_)};
}

}  // namespace kit
