#pragma once
// Turns the camera rig's parent with the mouse, a touch drag or the right stick: yaw on `rotationX`,
// pitch on `rotationY` within `minimumY`..`maximumY`, scaled by the current `sensitivity`
// (the settings screen sets both `baseSensitivity` and `sensitivity`). Recoil kicks add to
// `recoilX`/`recoilY` and settle back at `recoilRecovery` per second.
#include "platform/engine/Engine.h"

namespace kit {

class PlayerInput;

class LookController : public engine::Component {
    LS_COMPONENT(LookController)
public:
    float baseSensitivity = 1.5f;
    float sensitivity = 1.5f;
    float degreesPerPixel = 0.1f;  // per point of look input (a mouse's or a finger's), at sensitivity 1
    float minimumY = -85;
    float maximumY = 85;
    bool invertY = false;       // the player's invert-look setting: up looks down
    float rotationX = 0;        // yaw, degrees
    float rotationY = 0;        // pitch, degrees (up positive)
    float horizontalDelta = 0;  // yaw change of this frame
    float recoilX = 0, recoilY = 0;
    float recoilRecovery = 8;
    // The three stored base rotations the third-person camera resets.
    engine::Quat originalRotation, baseRotation, parentRotation;
    float playerMovedTime = 0;
    bool thirdPerson = false;
    bool idleOrbit = false;
    // Where look input comes from (the player's input; found in the scene when unset).
    engine::Ref<PlayerInput> input;

    // Adds look input in points (mouse-equivalent).
    void Look(float dx, float dy);
    void AddRecoil(float up, float side);
    // Pitch with the recoil kick, as applied.
    float appliedPitch() const { return rotationY + recoilY; }

    void Start() override;
    void Update() override;
    static void Describe(engine::Describer<LookController>& d);

    void Apply();  // writes the rotation to the object (public for tests)

private:
    // The parent's yaw last seen: when something turns the parent (a quest placing the player at
    // its start position, a firing-position move), the view turns with it.
    float parentYaw_ = 0;
    void FollowParent();
};

}  // namespace kit
