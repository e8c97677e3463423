#pragma once
// Poses a humanoid made of separate part objects from its Animator's state and normalised time:
// "idle", "walk", "run", "aim" (the weapon up), "attack" (a shot: the recoil, then aim), "hit" and
// "death" (any other state is the rest pose). Parts are found by path below this object when
// enabled; a missing part is skipped (a figure without knees walks on straight legs). Runs in
// LateUpdate, after the animator has stepped; a disabled animator leaves the pose frozen.
// A change of state cross-fades: each part turns from where it was toward the new pose over a
// short time (quick into a hit or a shot, longer between walking and running), so nothing pops,
// not even a body that takes over from the living figure in whatever pose it was left.
#include <array>
#include <string>

#include "platform/engine/Engine.h"

namespace anim {

class Animator;

class HumanoidPoser : public engine::Component {
    LS_COMPONENT(HumanoidPoser)
public:
    std::string head = "Head";
    std::string neck = "Neck";
    std::string torso = "Torso";
    std::string upperArmL = "Torso/ArmUpperL";
    std::string lowerArmL = "Torso/ArmUpperL/ArmLowerL";
    std::string upperArmR = "Torso/ArmUpperR";
    std::string lowerArmR = "Torso/ArmUpperR/ArmLowerR";
    std::string legL = "Legs/LegL";
    std::string legR = "Legs/LegR";
    std::string shinL = "Legs/LegL/Shin";
    std::string shinR = "Legs/LegR/Shin";
    // The death pose lays this object down: it sinks by this much as it tips over.
    float deathDrop = 0.75f;

    // Applies the pose of `state` at normalised time `t` now, without a fade.
    void Pose(const std::string& state, float t);
    // As Pose, fading from the pose of the parts when the state changed; `dt` seconds on (LateUpdate
    // does this from the animator with the frame time).
    void Step(const std::string& state, float t, float dt);
    // Seconds a change into `state` takes.
    static float FadeTime(const std::string& state);

    void OnEnable() override;
    void LateUpdate() override;
    static void Describe(engine::Describer<HumanoidPoser>& d);

private:
    // One slot per posed part: the part found for its path, and the angles last written with the
    // rotation they gave, so an unchanged angle is not turned into a rotation again every frame.
    struct Slot {
        std::string path;
        engine::Ref<engine::Transform> part;
        bool searched = false;
        bool found = false;
        bool written = false;
        float angles[3] = {};  // compared bit for bit, so -0 and 0 stay apart
        engine::Quat rotation;
        engine::Quat from;  // where the part was when the state changed
    };
    enum SlotIndex {
        kHead,
        kNeck,
        kTorso,
        kUpperArmL,
        kLowerArmL,
        kUpperArmR,
        kLowerArmR,
        kLegL,
        kLegR,
        kShinL,
        kShinR,
        kSlots
    };
    engine::Transform* Part(Slot& slot, const std::string& path);
    void Set(Slot& slot, engine::Transform* t, float x, float y, float z);
    void Apply(const std::string& state, float t);
    // While fading: how far from the parts' old rotations toward the pose (1 once done).
    float blend_ = 1;
    std::string lastState_;
    bool posedOnce_ = false;
    engine::Ref<Animator> animator_;
    std::array<Slot, kSlots> slots_;
    bool haveBase_ = false;
    engine::Vec3 basePosition_;
    engine::Quat baseRotation_;
};

}  // namespace anim
