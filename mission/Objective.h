#pragma once
// One objective of a quest: a target name and how many reports of it the quest needs.
#include <string>

#include "platform/engine/Reflection.h"

namespace mission {

struct Objective {
    std::string name = "Target Info";  // a label for the level author
    std::string target;
    int amount = 0;

    static void Describe(engine::Describer<Objective>& d) {
        d.field("name", &Objective::name);
        d.field("target", &Objective::target);
        d.field("amount", &Objective::amount);
    }
};

}  // namespace mission
