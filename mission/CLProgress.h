#pragma once
// The one rule that advances progress: the quest after the one just won (or skipped) becomes the
// next quest, and "SavedQuest" (the highest unlocked quest) is raised to it, never lowered.
#include <string>

#include "platform/engine/Engine.h"

namespace mission {

class CLProgress : public engine::Component {
    LS_COMPONENT(CLProgress)
public:
    void updateLevel(std::string key, int currentLevel);
    void ResetData();

    static void Describe(engine::Describer<CLProgress>& d);
};

}  // namespace mission
