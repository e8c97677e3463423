/*
 * Passes the mission component types to the engine as template arguments of one registration call;
 * it creates no components and keeps no state of its own.
 */
#include "mission/MissionSetup.h"

#include "mission/CLProgress.h"
#include "mission/CameraSnap.h"
#include "mission/CutsceneManager.h"
#include "mission/GuiFunctions.h"
#include "mission/LevelManager.h"
#include "mission/LevelMission.h"
#include "mission/MissionTypes.h"
#include "mission/PopUINotification.h"
#include "mission/SoundAndSensitivityManager.h"
#include "mission/SoundContainer.h"
#include "mission/TrapToAttack.h"
#include "mission/TriggerAndRun.h"
#include "mission/Tutorials.h"
#include "mission/bonusgenerator.h"
#include "mission/snapshotColider.h"
#include "mission/watchvideo.h"

namespace mission {

void Register() {
    // The types are fixed at compile time, so a new one needs both its header included above and
    // its name here; a type left out is not registered by this call.
    engine::RegisterComponents<LevelManager, LevelMission, CLProgress, GuiFunctions, SoundContainer, PopUINotification,
                               Tutorials, CutsceneManager, CameraSnap, snapshotColider, TrapToAttack, TriggerAndRun,
                               bonusgenerator, SoundAndSensitivityManager, watchvideo>();
}

}  // namespace mission
