/*
 * Registers the mission components with the engine in a single call; a component type left out of
 * the template list is not registered here.
 */
#include "mission/CLProgress.h"
#include "mission/CutsceneManager.h"
#include "mission/PopUINotification.h"
#include "mission/TriggerAndRun.h"
#include "mission/bonusgenerator.h"
#include "mission/LevelMission.h"
#include "mission/MissionTypes.h"

void RegisterMissionComponents() {
    using namespace mission;
    engine::RegisterComponents<CLProgress, LevelMission, CutsceneManager, PopUINotification, TriggerAndRun, bonusgenerator>();
}
