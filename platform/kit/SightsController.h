#pragma once
// Aiming down the sights: while the aim input is held (and a weapon that can aim is in hand) the
// player controller is `zoomed` and the camera's field of view eases to the weapon's `zoomFov`.
// It also holds the bob and roll factors the player camera reads, and takes the camera's landing
// dip in `jumpAmt`.
#include "platform/engine/Engine.h"

namespace kit {

class SightsController : public engine::Component {
    LS_COMPONENT(SightsController)
public:
    float defaultFov = 65;
    float zoomSpeed = 10;  // easing rate of the field of view
    float currentFov = 65;
    // Camera the field of view goes to (the main camera object; found from the player controller).
    engine::Ref<engine::GameObject> cameraObj;

    engine::Vec2 camPosBob{1, 1};       // camera position bob amount
    engine::Vec3 camAngleBob{1, 1, 1};  // camera angle bob amount
    float sprintStrafeRoll = 2;
    float walkStrafeRoll = 1;
    float lookRoll = 0.01f;
    float bulletTimeRoll = 0.01f;
    float swimLookRoll = 0.01f;
    float rollReturnSpeed = 4;
    float swimRollReturnSpeed = 2;
    float side = 0;  // sideways look sway
    float raise = 0;
    float jumpAmt = 0;       // the gun's landing dip, written by the camera
    float sideSway = 0.02f;  // look pixels to side value
    // Look speed while zoomed, as a share of the look controller's base sensitivity.
    float zoomSensitivity = 0.5f;

    void Start() override;
    void Update() override;
    static void Describe(engine::Describer<SightsController>& d);

private:
    bool wasZoomed_ = false;
};

}  // namespace kit
