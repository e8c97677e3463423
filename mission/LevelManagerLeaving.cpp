/*
 * Takes the player out of the mission: on to the next quest, into a restart or back to the main
 * menu. questProgression is the shared step behind next, start-next and skip; the button methods
 * add the ad changes around it.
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
#include "rules/Quests.h"
#include "rules/SavedKeys.h"

namespace mission {

// ---------------------------------------------------------------- leaving

void LevelManager::questProgression() {
    Log("from questProgression()");
    // Progress is recorded under the finished quest's number before it goes up. At kLastQuest the
    // number stays, so the same quest is stored again.
    if (questId < rules::kLastQuest) {
        Companion<CLProgress>(*this).updateLevel("Quest", questId);
        ++questId;
    }
    // Stored before the scene change, so the new number is already saved when the next scene
    // starts.
    rules::keys::Quest.Set(prefs(), questId);
    scenes().LoadScene("CrazyLevelScene");
}

void LevelManager::openNextLevel() {
    questProgression();
    AdCalls::ShowAdmobInterstial();
}

void LevelManager::nextLevel() {
    Companion<LevelManager>(*this).openNextLevel();
    AdCalls::HideNativeBanner();
    AdCalls::ShowTopBanner();
}

void LevelManager::startNext() { questProgression(); }
void LevelManager::skipLevel() { questProgression(); }

// Unlike questProgression, this writes no quest number.
void LevelManager::Restart() {
    PlayOnce(gameObject(), buttonSound);
    scenes().LoadScene("Loading");
    AdCalls::HideNativeBanner();
    AdCalls::ShowTopBanner();
    AdCalls::ShowAdmobInterstial();
}

void LevelManager::Home() {
    PlayOnce(gameObject(), buttonSound);
    scenes().LoadScene("MainMenu");
    AdCalls::HideNativeBanner();
    AdCalls::ShowAdmobInterstial();
}

}  // namespace mission
