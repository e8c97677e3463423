#include "platform/kit/SightsController.h"

#include "platform/kit/LookController.h"
#include "platform/kit/PlayerController.h"
#include "platform/kit/PlayerInput.h"
#include "platform/kit/PlayerWalker.h"
#include "platform/kit/WeaponBehavior.h"
#include "platform/kit/WeaponInventory.h"
#include "platform/render/Camera.h"

namespace kit {

void SightsController::Start() {
    currentFov = defaultFov;
    if (!cameraObj)
        if (auto pc = GetComponent<PlayerController>(); pc && pc->mainCamera)
            cameraObj = pc->mainCamera->gameObject().ref();
}

void SightsController::Update() {
    auto pc = GetComponent<PlayerController>();
    auto in = GetComponent<PlayerInput>();
    if (!pc) return;
    float dt = time().deltaTime();

    engine::Ref<WeaponBehavior> weapon;
    if (auto inv = pc->Weapons()) weapon = inv->CurrentWeaponBehavior();
    auto walker = GetComponent<PlayerWalker>();
    bool sprinting = walker && walker->sprintActive;
    bool ready = weapon && !weapon->reloading && time().time() >= pc->Weapons()->switchTime + weapon->readyTime;
    // Read even while paused: an aim let go under a pause (the last kill's slow motion and bullet
    // camera end in the result popup, which also frees the pointer) closes the scope, rather than
    // leaving its mask drawn under the popup.
    pc->zoomed = !pc->dead && in && in->zoomHold && ready && !sprinting;

    if (pc->zoomed != wasZoomed_) {
        // Slower look through the scope; back to the settings' value when it comes down.
        wasZoomed_ = pc->zoomed;
        auto look = engine().FindObjectOfType<LookController>(true);
        if (look) look->sensitivity = look->baseSensitivity * (pc->zoomed ? zoomSensitivity : 1.0f);
    }

    float wanted = pc->zoomed && weapon ? weapon->zoomFov : defaultFov;
    if (dt > 0) {
        currentFov = engine::Mathf::Lerp(currentFov, wanted, zoomSpeed * dt);
        if (std::fabs(currentFov - wanted) < 0.01f) currentFov = wanted;
    } else if (!pc->zoomed) {
        currentFov = defaultFov;  // paused: no easing, but no magnified view without its scope either
    }
    if (cameraObj)
        if (auto cam = cameraObj->GetComponent<render::Camera>()) cam->fieldOfView = currentFov;
    if (dt <= 0) return;  // paused: the sway holds as it is

    float look = in ? in->lookX : 0;
    side = engine::Mathf::Lerp(side, engine::Mathf::Clamp(look * sideSway, -1.0f, 1.0f), 8 * dt);
    raise = engine::Mathf::Lerp(raise, pc->zoomed ? 0.0f : -jumpAmt, 8 * dt);
}

void SightsController::Describe(engine::Describer<SightsController>& d) {
    d.field("defaultFov", &SightsController::defaultFov);
    d.field("zoomSpeed", &SightsController::zoomSpeed);
    d.field("currentFov", &SightsController::currentFov);
    d.field("cameraObj", &SightsController::cameraObj);
    d.field("camPosBob", &SightsController::camPosBob);
    d.field("camAngleBob", &SightsController::camAngleBob);
    d.field("sprintStrafeRoll", &SightsController::sprintStrafeRoll);
    d.field("walkStrafeRoll", &SightsController::walkStrafeRoll);
    d.field("lookRoll", &SightsController::lookRoll);
    d.field("bulletTimeRoll", &SightsController::bulletTimeRoll);
    d.field("swimLookRoll", &SightsController::swimLookRoll);
    d.field("rollReturnSpeed", &SightsController::rollReturnSpeed);
    d.field("swimRollReturnSpeed", &SightsController::swimRollReturnSpeed);
    d.field("side", &SightsController::side);
    d.field("raise", &SightsController::raise);
    d.field("jumpAmt", &SightsController::jumpAmt);
    d.field("zoomSensitivity", &SightsController::zoomSensitivity);
}

}  // namespace kit
