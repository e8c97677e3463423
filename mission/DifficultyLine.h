#pragma once
// The mission-info popup's line naming the difficulty the mission is played at ("Difficulty:
// Hard"), in a child text "Difficulty" of the popup, made the first time.
#include "platform/engine/Engine.h"

namespace mission {

void ShowDifficultyLine(engine::GameObject& popup);

}  // namespace mission
