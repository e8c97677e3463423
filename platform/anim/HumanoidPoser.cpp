#include "platform/anim/HumanoidPoser.h"

#include <cmath>

#include "platform/anim/Animator.h"

namespace anim {

using engine::Quat;
using engine::Transform;

namespace {
constexpr float kTau = 6.2831853f;
}

void HumanoidPoser::OnEnable() {
    animator_ = GetComponent<Animator>();
    parts_.clear();
}

Transform* HumanoidPoser::Part(const std::string& path) {
    if (path.empty()) return nullptr;
    // Found once per enable: a crowd of figures would otherwise search its children every frame.
    auto it = parts_.find(path);
    if (it != parts_.end() && it->second) return it->second.get();
    Transform* t = transform().Find(path);
    parts_[path] = t ? t->ref() : engine::Ref<Transform>();
    return t;
}

void HumanoidPoser::Set(Transform* t, float x, float y, float z) const {
    if (t) t->localRotation = Quat::Euler(x, y, z);
}

void HumanoidPoser::Pose(const std::string& state, float t) {
    Transform* h = Part(head);
    Transform* n = Part(neck);
    Transform* to = Part(torso);
    Transform* ual = Part(upperArmL);
    Transform* lal = Part(lowerArmL);
    Transform* uar = Part(upperArmR);
    Transform* lar = Part(lowerArmR);
    Transform* ll = Part(legL);
    Transform* lr = Part(legR);
    float frac = t - std::floor(t);
    float s = std::sin(frac * kTau);
    // Rest pose first; each state changes what it moves.
    float torsoX = 0, headX = 0, neckX = 0;
    float armL = 6, armR = 6, foreL = -8, foreR = -8, armLY = 0, armRY = 0;
    float legLX = 0, legRX = 0;
    if (state == "idle") {
        torsoX = 1.5f * s;
        headX = -1.5f * s;
    } else if (state == "walk") {
        legLX = 25 * s;
        legRX = -25 * s;
        armL = -20 * s;
        armR = 20 * s;
        foreL = foreR = -15;
    } else if (state == "run") {
        torsoX = 12;
        legLX = 45 * s;
        legRX = -45 * s;
        armL = -40 * s;
        armR = 40 * s;
        foreL = foreR = -70;
    } else if (state == "attack") {
        float kick = frac < 0.15f ? (0.15f - frac) * 40 : 0;  // recoil at the start of a shot
        armR = -85 - kick;
        foreR = 0;
        armL = -75 - kick;
        armLY = 30;
        foreL = -25;
        headX = 5;
    } else if (state == "hit") {
        float k = std::sin(std::fmin(t, 1.0f) * 3.1415927f);
        torsoX = -22 * k;
        headX = -18 * k;
        armL = armR = 25 * k;
    }
    Set(to, torsoX, 0, 0);
    Set(n, neckX, 0, 0);
    Set(h, headX, 0, 0);
    Set(ual, armL, armLY, 4);
    Set(lal, foreL, 0, 0);
    Set(uar, armR, armRY, -4);
    Set(lar, foreR, 0, 0);
    Set(ll, legLX, 0, 0);
    Set(lr, legRX, 0, 0);

    if (state == "death") {
        if (!haveBase_) {
            haveBase_ = true;
            basePosition_ = transform().localPosition;
            baseRotation_ = transform().localRotation;
        }
        float k = std::fmin(1.0f, std::fmax(0.0f, t));
        float ease = 1 - (1 - k) * (1 - k);
        transform().localRotation = baseRotation_ * Quat::Euler(-88 * ease, 0, 0);
        transform().localPosition = basePosition_ - engine::Vec3{0, deathDrop * ease, 0};
        Set(ual, -150 * ease, 0, 20);
        Set(uar, -150 * ease, 0, -20);
        Set(ll, -8 * ease, 0, 0);
        Set(lr, 6 * ease, 0, 0);
    }
}

void HumanoidPoser::LateUpdate() {
    if (!animator_) animator_ = GetComponent<Animator>();
    if (!animator_ || !animator_->isEnabled()) return;  // a disabled animator freezes the pose
    Pose(animator_->currentState(), animator_->normalizedTime());
}

void HumanoidPoser::Describe(engine::Describer<HumanoidPoser>& d) {
    d.field("head", &HumanoidPoser::head);
    d.field("neck", &HumanoidPoser::neck);
    d.field("torso", &HumanoidPoser::torso);
    d.field("upperArmL", &HumanoidPoser::upperArmL);
    d.field("lowerArmL", &HumanoidPoser::lowerArmL);
    d.field("upperArmR", &HumanoidPoser::upperArmR);
    d.field("lowerArmR", &HumanoidPoser::lowerArmR);
    d.field("legL", &HumanoidPoser::legL);
    d.field("legR", &HumanoidPoser::legR);
    d.field("deathDrop", &HumanoidPoser::deathDrop);
}

}  // namespace anim
