#include "mission/watchvideo.h"

#include "mission/LevelManager.h"

namespace mission {

namespace {
LevelManager& MissionControllerOf(const engine::Component& self) {
    auto c = self.GetComponent<LevelManager>();
    if (!c) throw engine::ScriptError("no LevelManager on " + self.ObjectPath());
    return *c;
}
}  // namespace

void watchvideo::ifVideoWatched() { MissionControllerOf(*this).skipLevel(); }
void watchvideo::ifVideoNotWatched() { MissionControllerOf(*this).Restart(); }
void watchvideo::watchVideo() { engine::Log("watchvideo: the video is asked for by the skip offer's own control"); }

}  // namespace mission
