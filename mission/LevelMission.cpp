/*
 * Keeps the table of quests and the data of the one in use. setQuest copies a row of the table
 * into the current statement, restriction, targets and counts, which the getters return and
 * LevelManager reads. Describe registers the fields and operations with the engine by name.
 */
#include "mission/LevelMission.h"

namespace mission {

bool LevelMission::setQuest(int questId) {
    // A negative number is as much "no such quest" as one past the end of the table.
    if (questId < 0 || static_cast<std::size_t>(questId) >= levels.size()) {
        // The fields of the quest loaded before are left untouched. With five rows, numbers 0 to 4
        // load and 5 ends here; setLevelID uses the false to skip the objectives.
        engine::Log("No further quests are added !");
        return false;
    }
    const Levels& L = levels[static_cast<std::size_t>(questId)];
    quest = std::string() + L.statement;
    questId_ = questId;
    restriction = L.restrictTarget;
    // Both lists are sized before the loop writes by index, one slot per objective, so a name and
    // its count share an index.
    targets.Reset(L.objectives.size());
    Amount.Reset(L.objectives.size());
    for (std::size_t i = 0; i < L.objectives.size(); ++i) {
        targets[i] = L.objectives[i].target;
        Amount[i] = L.objectives[i].amount;
    }
    return true;
}

std::vector<std::string> LevelMission::getLevelTarget() { return targets.values(); }
std::vector<int> LevelMission::getLevelTargetAmount() { return Amount.values(); }
bool LevelMission::getRestrictionStatus() { return restriction; }
std::string LevelMission::getStatement() { return quest; }

void LevelMission::Describe(engine::Describer<LevelMission>& d) {
    d.field("levels", &LevelMission::levels);
    d.field("targets", &LevelMission::targets);
    d.field("Amount", &LevelMission::Amount);
    d.field("quest", &LevelMission::quest);
    d.field("restriction", &LevelMission::restriction);
    d.op("setQuest", &LevelMission::setQuest);
    d.op("getLevelTarget", &LevelMission::getLevelTarget);
    d.op("getLevelTargetAmount", &LevelMission::getLevelTargetAmount);
    d.op("getRestrictionStatus", &LevelMission::getRestrictionStatus);
    d.op("getStatement", &LevelMission::getStatement);
}

}  // namespace mission
