/*
 * Plays the opening of quest 0. questZeroIntro replaces the HUD with the cutscene camera, text and
 * enemies, holds the player's input and starts waitForCutscene, which hands the game back after
 * the wait. The briefing is opened by a separate routine, waitForCutScene, started from
 * setLevelProperties with the same 12 seconds, so both lengths have to change together.
 */
#include "mission/AdCalls.h"
#include "mission/CLProgress.h"
#include "mission/CameraSnap.h"
#include "mission/DifficultyLine.h"
#include "mission/GuiFunctions.h"
#include "mission/LevelManager.h"
#include "mission/LevelManagerDetail.h"
#include "mission/LevelMission.h"
#include "mission/MissionStars.h"
#include "mission/SoundAndSensitivityManager.h"
#include "mission/SoundContainer.h"
#include "mission/Tutorials.h"
#include "platform/kit/PlayerInput.h"

namespace mission {

// ---------------------------------------------------------------- quest-0 intro

void LevelManager::SetHudPiecesForIntro(bool visible) {
    minimap->SetActive(visible);
    SetImageEnabled(border, visible);
    SetImageEnabled(inner, visible);
    for (GO* o : {&hitMark, &CamSetting, &pausebtn, &infobtn, &settingbtn}) SetActive(*o, visible);
    // The list must hold at least three entries.
    for (int i = 0; i < 3; ++i) At(settingBtnImages, i)->SetActive(visible);
    healthBar->SetActive(visible);
    timePanel->SetActive(visible);
}

void LevelManager::HoldPlayerForCutscene(bool hold) {
    // The player gets control only when the shots are over.
    if (!fpsPlayer) return;
    if (auto in = fpsPlayer->GetComponent<kit::PlayerInput>()) in->heldByCutscene = hold;
}

void LevelManager::questZeroIntro() {
    cameraSettings.cameraSettingPanel->SetActive(false);
    // "all" skips Use, so Use needs its own call; RUN comes last because "all" has just switched
    // it off.
    CfppControl("all", false);
    CfppControl("Use", false);
    CfppControl("RUN", true);
    snapCollider->SetActive(true);
    SetHudPiecesForIntro(false);
    CameracuScene->SetActive(true);
    ObjectOf(CutSceneText).SetActive(true);
    Enemies->SetActive(true);
    HoldPlayerForCutscene(true);
    StartRoutine(waitForCutscene(12), "waitForCutscene");
}

Routine LevelManager::waitForCutscene(float wait) {
    co_await Wait(wait);
    // From here the steps mirror questZeroIntro, except that snapCollider stays on for the quest.
    HoldPlayerForCutscene(false);
    SetHudPiecesForIntro(true);
    CameracuScene->SetActive(false);
    ObjectOf(CutSceneText).SetActive(false);
    Enemies->SetActive(false);
    cameraSettings.cameraSettingPanel->SetActive(true);
    CfppControl("all", false);
    CfppControl("Use", true);
    CfppControl("RUN", true);
    // Quest 0 gets its weapon here, since setLevelID applies the saved choice to the other quests
    // only.
    SelectWeaponSlot(playerWeapons, 15);
}

// Differs from waitForCutscene only in the capital S, and opens the briefing rather than ending
// the shots.
Routine LevelManager::waitForCutScene(float delay) {
    co_await Wait(delay);
    showLevelInfo(Companion<LevelMission>(*this).quest);
}

}  // namespace mission
