/*
 * Flies a camera at the actor of one listed shot. StartCutscene places it and starts the timing
 * routine, which raises and drops the started flag; Update moves the camera only while that flag
 * is set.
 */
#include "mission/CutsceneManager.h"

namespace mission {

void CutsceneManager::StartCutscene(int quest, float time) {
    gameObject().SetActive(true);
    questNo = quest;
    // A shot outside the list ends here, before the flight starts.
    transform().SetPosition(engine::At(scene, quest).initialPoint->transform().position());
    StartRoutine(startScene(time), "startScene");
}

engine::Routine CutsceneManager::startScene(float time) {
    started = true;
    // With time 5 the camera flies for 4.5 seconds, holds still for 1, and its object goes off at
    // about 5.5.
    co_await engine::Wait(time - 0.5);
    started = false;
    co_await engine::Wait(1);
    gameObject().SetActive(false);
}

void CutsceneManager::Update() {
    if (!started) return;
    transform().LookAt(engine::At(scene, questNo).actor->transform().position());
    // Moving along its own forward axis heads for the actor only because LookAt has just turned
    // it, so the order matters. Looking again each frame follows a moving actor.
    transform().Translate(engine::Vec3::forward() * (speed * this->time().deltaTime()), engine::Space::Self);
}

void CutsceneManager::Describe(engine::Describer<CutsceneManager>& d) {
    d.field("started", &CutsceneManager::started);
    d.field("questNo", &CutsceneManager::questNo);
    d.field("speed", &CutsceneManager::speed);
    d.field("scene", &CutsceneManager::scene);
    d.op("StartCutscene", &CutsceneManager::StartCutscene);
    d.op("startScene", &CutsceneManager::startScene);
}

}  // namespace mission
