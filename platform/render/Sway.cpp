#include "Sway.h"

#include <cmath>

namespace render {

void Sway::Start() {
    if (haveBase_) return;
    haveBase_ = true;
    basePosition_ = transform().localPosition;
    baseRotation_ = transform().localRotation;
    const engine::Vec3 p = transform().position();
    phase_ = std::fmod(std::fabs(p.x * 0.37f + p.z * 0.71f), 6.2831853f);
}

void Sway::Update() {
    if (!haveBase_) Start();
    const double t = time().time();
    const float len = period > 0.05f ? period : 0.05f;
    const double w = 6.283185307179586 / len;
    // The pitch and the heave run at their own rates, so the motion never quite repeats; each is
    // worked out from the clock itself (in double), so none jumps as the time grows.
    auto wave = [&](double rate, double offset) {
        return static_cast<float>(std::sin(t * w * rate + offset + static_cast<double>(phase_)));
    };
    const auto turn = static_cast<float>(std::fmod(t * static_cast<double>(spin), 360.0));
    transform().localRotation =
        baseRotation_ * engine::Quat::Euler(pitch * wave(0.77, 1.3), turn, roll * wave(1.0, 0.0));
    transform().localPosition = basePosition_ + engine::Vec3{0, heave * wave(1.31, 0.4), 0};
}

void Sway::Describe(engine::Describer<Sway>& d) {
    d.field("roll", &Sway::roll);
    d.field("pitch", &Sway::pitch);
    d.field("heave", &Sway::heave);
    d.field("period", &Sway::period);
    d.field("spin", &Sway::spin);
}

}  // namespace render
