#pragma once
// The game's version: the project's release number and the commit it was built from.
#include <string>

namespace engine {

// "1.2.0"
const char* GameVersionNumber();
// "1.2.0 (abc1234567)": what `--version`, the log's first line and the settings page show.
std::string GameVersion();

}  // namespace engine
