#pragma once
// Poses a low-poly humanoid made of separate part objects from its Animator's state and normalised
// time: "idle", "walk", "run", "attack", "hit" and "death" (any other state is the rest pose).
// Parts are found by path below this object when enabled; a missing part is skipped. Runs in
// LateUpdate, after the animator has stepped; a disabled animator leaves the pose frozen.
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
    // The death pose lays this object down: it sinks by this much as it tips over.
    float deathDrop = 0.75f;

    // Applies the pose of `state` at normalised time `t` now (LateUpdate does it from the animator).
    void Pose(const std::string& state, float t);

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
    };
    enum SlotIndex { kHead, kNeck, kTorso, kUpperArmL, kLowerArmL, kUpperArmR, kLowerArmR, kLegL, kLegR, kSlots };
    engine::Transform* Part(Slot& slot, const std::string& path);
    static void Set(Slot& slot, engine::Transform* t, float x, float y, float z);
    engine::Ref<Animator> animator_;
    std::array<Slot, kSlots> slots_;
    bool haveBase_ = false;
    engine::Vec3 basePosition_;
    engine::Quat baseRotation_;
};

}  // namespace anim
