#include "mission/CameraSnap.h"

#include "mission/LevelManager.h"
#include "platform/kit/KillMessage.h"
#include "platform/kit/PlayerController.h"
#include "platform/kit/PlayerInput.h"
#include "platform/kit/WeaponBehavior.h"
#include "platform/kit/WeaponInventory.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"

namespace mission {

void CameraSnap::TakeSnap() {
    const float now = time().time();
    // At most one photograph per second of game time.
    if (!(now > next)) return;
    next = now + 1;
    render::Camera* cam = render::Camera::main();
    if (!cam) throw engine::ScriptError("no main camera to take the photograph with");
    physics::RaycastHit hit;
    const engine::Transform& t = cam->transform();
    if (physics::Physics::Raycast(t.position(), t.forward(), hit, kRange, physics::kDefaultRaycastLayers) &&
        hit.collider && hit.collider->gameObject().CompareTag("Flesh")) {
        engine::GameObject& root = hit.collider->gameObject().transform().root().gameObject();
        LevelManager::levelManager->targetKilled(root.name);
        // Tell the player the picture counted; the shutter alone does not say whom it caught. The
        // viewfinder has a line of its own, since the HUD's is hidden while the camera view is on.
        for (auto& line : engine().FindObjectsOfType<kit::KillMessage>(true)) line->Photographed(root.name);
    }
    PlayOnce(gameObject(), snapSound);
}

void CameraSnap::Update() {
    // K, or the fire control (the left button) while the photo camera is in hand.
    bool fireWithCamera = false;
    if (auto in = GetComponent<kit::PlayerInput>(); in && in->firePress)
        if (auto pc = GetComponent<kit::PlayerController>())
            if (auto inv = pc->Weapons())
                if (auto w = inv->CurrentWeaponBehavior()) fireWithCamera = w->photoCamera;
    if (input().GetKeyDown(engine::Key::K) || fireWithCamera) TakeSnap();
}

}  // namespace mission
