#pragma once
// The two outcome actions of the mission's skip offer: skip to the next quest, or play it again.
#include "platform/engine/Engine.h"

namespace mission {

class watchvideo : public engine::Component {
    LS_COMPONENT(watchvideo)
public:
    void ifVideoWatched();
    void ifVideoNotWatched();
    void watchVideo();

    static void Describe(engine::Describer<watchvideo>& d) {
        d.op("ifVideoWatched", &watchvideo::ifVideoWatched);
        d.op("ifVideoNotWatched", &watchvideo::ifVideoNotWatched);
        d.op("watchVideo", &watchvideo::watchVideo);
    }
};

}  // namespace mission
