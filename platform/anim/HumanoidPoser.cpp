#include "platform/anim/HumanoidPoser.h"

#include <cmath>
#include <cstring>

#include "platform/anim/Animator.h"

namespace anim {

using engine::Quat;
using engine::Transform;

namespace {
constexpr float kTau = 6.2831853f;
}

void HumanoidPoser::OnEnable() {
    animator_ = GetComponent<Animator>();
    // Forgetting the slots makes Part search again, so parts added while this was disabled are
    // found.
    slots_ = {};
}

Transform* HumanoidPoser::Part(Slot& slot, const std::string& path) {
    if (path.empty()) return nullptr;
    // Found once per enable: a crowd of figures would otherwise search its children every frame.
    // A part missing when it was looked for stays skipped until the next enable; one found and
    // destroyed since is looked for again.
    if (slot.searched && slot.path == path) {
        if (Transform* t = slot.part.get()) return t;
        if (!slot.found) return nullptr;
    }
    Transform* t = transform().Find(path);
    slot.path = path;
    slot.part = t ? t->ref() : engine::Ref<Transform>();
    slot.searched = true;
    slot.found = t != nullptr;
    // The part just found has not been given the remembered angles, so the next Set must write
    // them.
    slot.written = false;
    return t;
}

void HumanoidPoser::Set(Slot& slot, Transform* t, float x, float y, float z) {
    if (!t) return;
    if (blend_ < 1) {
        // Fading: from where the part was toward the pose, eased in and out.
        const float k = blend_ * blend_ * (3 - 2 * blend_);
        t->localRotation = Quat::Slerp(slot.from, Quat::Euler(x, y, z), k);
        slot.written = false;
        return;
    }
    // Most angles of a pose hold still from frame to frame; anything else that turned the part
    // since is overwritten as before.
    const float angles[3] = {x, y, z};
    if (slot.written && engine::SameBits(slot.angles, angles) && engine::SameBits(t->localRotation, slot.rotation))
        return;
    slot.rotation = Quat::Euler(x, y, z);
    t->localRotation = slot.rotation;
    slot.written = true;
    std::memcpy(slot.angles, angles, sizeof angles);
}

float HumanoidPoser::FadeTime(const std::string& state) {
    if (state == "attack") return 0.06f;
    if (state == "hit") return 0.08f;
    if (state == "death") return 0.12f;
    if (state == "aim") return 0.2f;
    return 0.25f;
}

void HumanoidPoser::Pose(const std::string& state, float t) {
    blend_ = 1;
    lastState_ = state;
    posedOnce_ = true;
    Apply(state, t);
}

void HumanoidPoser::Step(const std::string& state, float t, float dt) {
    if (!posedOnce_ || state != lastState_) {
        // The fade starts from the parts as they stand now: mid-stride, mid-fall, or as a body
        // was handed them by the figure it replaces.
        const std::string* paths[kSlots] = {&head,      &neck, &torso, &upperArmL, &lowerArmL, &upperArmR,
                                            &lowerArmR, &legL, &legR,  &shinL,     &shinR};
        for (int i = 0; i < kSlots; ++i)
            if (Transform* p = Part(slots_[static_cast<std::size_t>(i)], *paths[i]))
                slots_[static_cast<std::size_t>(i)].from = p->localRotation;
        lastState_ = state;
        posedOnce_ = true;
        blend_ = 0;
    }
    const float fade = FadeTime(state);
    blend_ = std::fmin(1.0f, blend_ + (fade > 0 ? dt / fade : 1.0f));
    Apply(state, t);
}

void HumanoidPoser::Apply(const std::string& state, float t) {
    Transform* h = Part(slots_[kHead], head);
    Transform* n = Part(slots_[kNeck], neck);
    Transform* to = Part(slots_[kTorso], torso);
    Transform* ual = Part(slots_[kUpperArmL], upperArmL);
    Transform* lal = Part(slots_[kLowerArmL], lowerArmL);
    Transform* uar = Part(slots_[kUpperArmR], upperArmR);
    Transform* lar = Part(slots_[kLowerArmR], lowerArmR);
    Transform* ll = Part(slots_[kLegL], legL);
    Transform* lr = Part(slots_[kLegR], legR);
    Transform* kl = Part(slots_[kShinL], shinL);
    Transform* kr = Part(slots_[kShinR], shinR);
    float frac = t - std::floor(t);
    float s = std::sin(frac * kTau);
    float c = std::cos(frac * kTau);
    // Rest pose first; each state changes what it moves. A positive angle about x swings a limb
    // back (a knee bends with a positive angle, an elbow with a negative one).
    float torsoX = 0, headX = 0, neckX = 0;
    float armL = 6, armR = 6, foreL = -8, foreR = -8, armLY = 0, armRY = 0;
    float legLX = 0, legRX = 0, kneeL = 2, kneeR = 2;
    if (state == "idle") {
        torsoX = 1.5f * s;
        headX = -1.5f * s;
    } else if (state == "walk") {
        legLX = 25 * s;
        legRX = -25 * s;
        // Each knee bends as its leg swings through, and stays nearly straight while it bears.
        kneeL = 5 + 40 * std::fmax(0.0f, -c);
        kneeR = 5 + 40 * std::fmax(0.0f, c);
        armL = -20 * s;
        armR = 20 * s;
        foreL = foreR = -15;
        torsoX = 3;
    } else if (state == "run") {
        torsoX = 12;
        legLX = 45 * s - 10;
        legRX = -45 * s - 10;
        kneeL = 15 + 75 * std::fmax(0.0f, -c);
        kneeR = 15 + 75 * std::fmax(0.0f, c);
        armL = -40 * s;
        armR = 40 * s;
        foreL = foreR = -70;
    } else if (state == "attack" || state == "aim") {
        // Aiming: the weapon up at the shoulder, the other hand under it, a little sway of breath.
        float kick = state == "attack" && frac < 0.15f ? (0.15f - frac) * 40 : 0;  // recoil at the start of a shot
        float breath = state == "aim" ? 1.2f * s : 0;
        armR = -85 - kick + breath;
        foreR = 0;
        armL = -75 - kick + breath;
        armLY = 30;
        foreL = -25;
        headX = 5;
        torsoX = -kick * 0.3f;
        legLX = -8;
        legRX = 6;
        kneeL = 10;
        kneeR = 6;
    } else if (state == "hit") {
        float k = std::sin(std::fmin(t, 1.0f) * 3.1415927f);
        torsoX = -22 * k;
        headX = -18 * k;
        armL = armR = 25 * k;
        kneeL = kneeR = 2 + 20 * k;
        legLX = legRX = -10 * k;
    }
    Set(slots_[kTorso], to, torsoX, 0, 0);
    Set(slots_[kNeck], n, neckX, 0, 0);
    Set(slots_[kHead], h, headX, 0, 0);
    Set(slots_[kUpperArmL], ual, armL, armLY, 4);
    Set(slots_[kLowerArmL], lal, foreL, 0, 0);
    Set(slots_[kUpperArmR], uar, armR, armRY, -4);
    Set(slots_[kLowerArmR], lar, foreR, 0, 0);
    Set(slots_[kLegL], ll, legLX, 0, 0);
    Set(slots_[kLegR], lr, legRX, 0, 0);
    Set(slots_[kShinL], kl, kneeL, 0, 0);
    Set(slots_[kShinR], kr, kneeR, 0, 0);

    if (state == "death") {
        if (!haveBase_) {
            haveBase_ = true;
            basePosition_ = transform().localPosition;
            baseRotation_ = transform().localRotation;
        }
        // The knees give first, then the body tips over faster and faster, as a falling weight
        // does, and lands on its back with the arms flung out to the sides, the head lolling.
        float k = std::fmin(1.0f, std::fmax(0.0f, t));
        float buckle = std::fmin(1.0f, k / 0.3f);
        buckle = buckle * buckle * (3 - 2 * buckle);
        float f = k < 0.2f ? 0.0f : (k - 0.2f) / 0.8f;
        float fall = f * f;
        // Each body rolls a little to its own side, so a row of them does not lie in step.
        const float place = std::fabs(std::floor(basePosition_.x * 1.7f + basePosition_.z * 2.3f));
        float roll = (std::fmod(place, 3.0f) - 1) * 14.0f * fall;
        transform().localRotation = baseRotation_ * Quat::Euler(-86 * fall, 0, roll);
        // A taller figure's hip is higher: it drops by as much more.
        const float drop = deathDrop * transform().localScale.y;
        transform().localPosition = basePosition_ - engine::Vec3{0, drop * (0.25f * buckle + 0.75f * fall), 0};
        Set(slots_[kTorso], to, 14 * buckle * (1 - fall), 0, 0);
        Set(slots_[kHead], h, 12 * buckle - 30 * fall, 18 * fall, 0);
        Set(slots_[kUpperArmL], ual, -35 * buckle - 45 * fall, 0, 8 + 62 * fall);
        Set(slots_[kUpperArmR], uar, -25 * buckle - 60 * fall, 0, -8 - 48 * fall);
        Set(slots_[kLowerArmL], lal, -30 * buckle + 10 * fall, 0, 0);
        Set(slots_[kLowerArmR], lar, -40 * buckle + 15 * fall, 0, 0);
        Set(slots_[kLegL], ll, 18 * buckle - 12 * fall, 0, 6 * fall);
        Set(slots_[kLegR], lr, 10 * buckle - 4 * fall, 0, -4 * fall);
        Set(slots_[kShinL], kl, 45 * buckle * (1 - fall) + 8, 0, 0);
        Set(slots_[kShinR], kr, 35 * buckle * (1 - fall) + 14, 0, 0);
    }
}

void HumanoidPoser::LateUpdate() {
    if (!animator_) animator_ = GetComponent<Animator>();
    if (!animator_ || !animator_->isEnabled()) return;  // a disabled animator freezes the pose
    Step(animator_->currentState(), animator_->normalizedTime(), time().deltaTime());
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
    d.field("shinL", &HumanoidPoser::shinL);
    d.field("shinR", &HumanoidPoser::shinR);
    d.field("deathDrop", &HumanoidPoser::deathDrop);
}

}  // namespace anim
