#pragma once
// The scene's door to the progress rule (rules/Progress.h): the quest after the one just won (or skipped) becomes the
// next quest, and "SavedQuest" (the highest unlocked quest) is raised to it, never lowered.
#include <string>

#include "platform/engine/Engine.h"

namespace mission {

class CLProgress : public engine::Component {
    LS_COMPONENT(CLProgress)
public:
    void updateLevel(const std::string& key, int currentLevel);
    void ResetData();

    static void Describe(engine::Describer<CLProgress>& d);
};

}  // namespace mission
