#pragma once
// The player camera on the scene's main camera: follows the player with smoothing, leans, takes
// the walking bob and the shake angles, rolls when strafing, looking sideways and in slow motion,
// hands the gun a short dip after each landing, and can leave first person for an orbit camera
// over the shoulder (toggle, hold to orbit, scroll to zoom, pulled in by scenery in the way).
// It is also the scene's locator of the player (kit::PlayerLocator).
//
// Rig: this object (the main camera) sits under a parent that carries the look controller and the
// camera-and-weapon animation driver.
#include "platform/engine/Engine.h"
#include "platform/kit/PlayerLocator.h"

namespace kit {
class CameraAnimDriver;
class GunSway;
class LookController;
class PlayerController;
class PlayerInput;
class PlayerWalker;
class SightsController;
class WeaponBehavior;
class WeaponInventory;
}  // namespace kit

namespace combat {

class CameraControl : public engine::Component, public kit::PlayerLocator {
    LS_COMPONENT(CameraControl)
public:
    engine::Ref<engine::GameObject> playerObj;
    engine::Ref<engine::GameObject> weaponObj;
    // The third-person body (optional) and the game time it last switched.
    engine::Ref<engine::GameObject> tpBody;
    float tpBodySwitchTime = 0;
    bool constantLooking = false;
    engine::Vec3 CameraAnglesAnim;
    bool allowThirdPerson = true;
    bool allowFirstPerson = true;
    bool thirdPersonActive = false;
    float camSmoothSpeed = 0.075f;
    float lerpSpeedAmt = 0;
    engine::Ref<engine::Transform> mainCameraTransform;
    float movingTime = 0;
    engine::Vec3 targetPos{1, 1, 1};
    engine::Vec3 camPos;
    engine::Vec3 tempLerpPos{1, 1, 1};
    engine::Vec2 offset;
    float minZoom = 1.45f, maxZoom = 10;
    float verticalMin = -25, verticalMax = 85;
    float tpPressTime = 0;
    bool rotating = false;
    float zoomDistance = 0;
    float sphereSizeTpCol = 0.3f;
    float rayTestPadding = -0.5f;
    float smoothedDistance = 0, targetDistance = 0, currentDistance = 0;
    float fpZoomHeadHeight = 1.27f;
    float tpModeSwitchZoomDist = 0.65f;
    bool viewUnderwater = false;
    int clipMask = ~(1 << 2);

    // State the tests and the dump read.
    float landValue = 0;
    float gunDown = 0;
    float rollAmt = 0, lookRollAmt = 0;
    bool tpState = false, tpSwitching = false, tpScopeState = false, idleRotating = false;
    engine::Vec2 offsetAmt;

    static float ClampAngle(float angle, float min, float max);
    float AdjustLineOfSight(engine::Vec3 target, engine::Vec3 direction);

    engine::Ref<engine::GameObject> locatedPlayer() const override { return playerObj; }
    engine::Ref<engine::GameObject> locatedWeapons() const override { return weaponObj; }

    void Start() override;
    void LateUpdate() override;
    static void Describe(engine::Describer<CameraControl>& d);

    // The per-frame update (LateUpdate runs it; public for tests).
    void Step();

private:
    void ToggleInput();
    void ScopeSwitching();
    void ThirdPersonView();
    void LeaveThirdPerson();
    void FirstPersonView();
    void LandingDip();
    bool Zoomed() const;
    float ReadyAt() const;

    engine::Ref<engine::Transform> myTransform;
    engine::Ref<engine::Transform> playerObjTransform;
    engine::Ref<kit::PlayerWalker> walker;
    engine::Ref<kit::SightsController> sights;
    engine::Ref<kit::LookController> look;
    engine::Ref<kit::PlayerController> controller;
    engine::Ref<kit::PlayerInput> input_;
    engine::Ref<kit::GunSway> gunSway;
    engine::Ref<kit::CameraAnimDriver> animDriver;
    engine::Ref<kit::WeaponInventory> inventory;
    engine::Ref<kit::WeaponBehavior> weapon;

    engine::Quat tempCamAngles;
    float deltaAmt = 0;
    float returnSpeedAmt = 4;
    bool landState = false;
    float landStartTime = 0;
    float landTime = 0.35f;
    float landAmt = 1;
    engine::Vec3 dampVel;
    engine::Vec3 targetPos2;
    float vertical = 0, horizontal = 0;
    bool angleState = false;
    bool tpPressState = true;
    bool rotated = false;
    float previousZoomDist = 0;
    bool zoomState = false;
    engine::Vec3 direction;
    engine::Quat camRotation;
    float distanceVelocity = 0;
    float dampVelocity = 0;
    float dampOrg = 0;
    float stancePos = 0;
    float stancePosAmt = 0;
};

}  // namespace combat
