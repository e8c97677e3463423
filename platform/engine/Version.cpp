#include "Version.h"

#include "LongshotVersion.h"  // written at build time from the project version and git

namespace engine {

const char* GameVersionNumber() { return LONGSHOT_VERSION; }

std::string GameVersion() { return std::string(LONGSHOT_VERSION) + " (" + LONGSHOT_COMMIT + ")"; }

}  // namespace engine
