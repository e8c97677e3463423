/*
 * Shows and hides the in-mission HUD as one unit, switches touch zones by name, and swaps the
 * active enemy zone. showGUI and hideGUI also set the paused flag, which OnPause reads to choose
 * between opening and closing its popup.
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

// ---------------------------------------------------------------- HUD

void LevelManager::showGUI() {
    crosshair->SetActive(true);
    healthtext->SetActive(true);
    healthShadow->SetActive(true);
    cfpp->SetActive(true);
    SetTouchControllerEnabled(*cfpp, true);
    // True here means the HUD is up, so a following OnPause takes its closing branch; hideGUI
    // clears it for the opening one.
    paused = true;
    SetCanvasEnabled(*mainCanvas, true);
}

void LevelManager::hideGUI() {
    crosshair->SetActive(false);
    healthtext->SetActive(false);
    healthShadow->SetActive(false);
    SetTouchControllerEnabled(*cfpp, false);
    cfpp->SetActive(false);
    paused = false;
    SetCanvasEnabled(*mainCanvas, false);
}

// "all" leaves out AIM and Use, so those two change only when named in a call of their own.
void LevelManager::CfppControl(std::string button, bool status) {
    const bool all = button == "all" || button == "All" || button == "ALL";
    SetTouchZones(
        *cfpp, [&](const std::string& n) { return all ? (n != "AIM" && n != "Use") : n == button; }, status);
}

void LevelManager::disableEnemies() {
    for (auto& zone : zoneEnemies) zone->SetActive(false);
}

void LevelManager::resetEnemies(int id) {
    disableEnemies();
    activatingEnemies(id);
}

}  // namespace mission
