#include "mission/CameraSnap.h"

#include "mission/LevelManager.h"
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
    engine::RaycastHit hit;
    const engine::Transform& t = cam->transform();
    if (engine::Physics::Raycast(t.position(), t.forward(), hit, kRange, engine::kDefaultRaycastLayers) &&
        hit.collider && hit.collider->gameObject().CompareTag("Flesh")) {
        engine::GameObject& root = hit.collider->gameObject().transform().root().gameObject();
        LevelManager::levelManager->targetKilled(root.name);
    }
    PlayOnce(gameObject(), snapSound);
}

void CameraSnap::Update() {
    if (input().GetKeyDown(engine::Key::K)) TakeSnap();
}

}  // namespace mission
