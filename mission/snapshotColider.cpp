/*
 * Forwards the player's entry and a delayed snapshot to the LevelManager on the object named
 * GameManager.
 */
#include "mission/snapshotColider.h"

#include "mission/LevelManager.h"
#include "platform/physics/Collider.h"

namespace mission {

namespace {
// Throws when the object or its component is missing, so callers use the result unchecked.
LevelManager& GameManagerController() {
    engine::GameObject* gm = engine::Component::engine().Find("GameManager");
    if (!gm) throw engine::ScriptError("no object named GameManager");
    auto lm = gm->GetComponent<LevelManager>();
    if (!lm) throw engine::ScriptError("GameManager has no LevelManager");
    return *lm;
}
}  // namespace

void snapshotColider::OnTriggerEnter(physics::Collider& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    GameManagerController().ToggleCameraSnap();
}

engine::Routine snapshotColider::waitforsnap(float wait) {
    co_await engine::Wait(wait);
    // Looked up after the wait, so no reference is held across it.
    GameManagerController().CameraSnapShot();
}

}  // namespace mission
