/*
 * Switches between the HUD and the photo quest's camera view, and passes the taking of a picture
 * to the CameraSnap component on the player.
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

// ---------------------------------------------------------------- photo quest

void LevelManager::CameraSnapShot() {
    auto snap = fpsPlayer->GetComponent<CameraSnap>();
    if (!snap) throw engine::ScriptError("'" + fpsPlayer->Path() + "' has no CameraSnap");
    snap->TakeSnap();
}

void LevelManager::ToggleCameraSnap() {
    // cameraStatus keeps the old state until the last line. From false, the button and screen turn
    // on, the HUD turns off and the flag becomes true, so the flip must stay last.
    cameraSettings.snapButton->SetActive(!cameraStatus);
    cameraSettings.cameraScreen->SetActive(!cameraStatus);
    HudPanel->SetActive(cameraStatus);
    cameraStatus = !cameraStatus;
}

}  // namespace mission
