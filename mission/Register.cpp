#include "mission/CLProgress.h"
#include "mission/LevelMission.h"
#include "mission/MissionTypes.h"

void RegisterMissionComponents() {
    using namespace mission;
    engine::RegisterComponents<CLProgress, LevelMission>();
}
