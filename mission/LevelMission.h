#pragma once
// The quest table. setQuest copies one quest into flat arrays that the mission controller then
// shares and counts down.
#include <string>
#include <vector>

#include "mission/Levels.h"
#include "mission/MissionTypes.h"
#include "platform/engine/Engine.h"

namespace mission {

class LevelMission : public engine::Component {
    LS_COMPONENT(LevelMission)
public:
    std::vector<Levels> levels{Levels{}};
    SharedList<std::string> targets;
    SharedList<int> Amount;
    std::string quest;
    bool restriction = false;

    bool setQuest(int questId);
    std::vector<std::string> getLevelTarget();
    std::vector<int> getLevelTargetAmount();
    bool getRestrictionStatus();
    std::string getStatement();
    // The statement's text key ("quest.3.statement"; empty before setQuest): other languages'
    // tables translate the scene's English statement under it.
    std::string statementKey() const {
        return questId_ < 0 ? std::string() : "quest." + std::to_string(questId_) + ".statement";
    }

    static void Describe(engine::Describer<LevelMission>& d);

private:
    int questId_ = -1;
};

}  // namespace mission
