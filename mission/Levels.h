#pragma once
// One quest of the quest table: its statement, restriction flag and objectives.
#include <string>
#include <vector>

#include "mission/Objective.h"

namespace mission {

struct Levels {
    std::string name = "Level";  // a label for the level author
    std::string statement;
    bool restrictTarget = false;
    std::vector<Objective> objectives{Objective{}};

    static void Describe(engine::Describer<Levels>& d) {
        d.field("name", &Levels::name);
        d.field("statement", &Levels::statement);
        d.field("restrictTarget", &Levels::restrictTarget);
        d.field("objectives", &Levels::objectives);
    }
};

}  // namespace mission
