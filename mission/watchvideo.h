#pragma once
// The two outcome actions of the mission's skip offer: skip to the next quest, or play it again.
// Their controls (`watchedControl` calling ifVideoWatched, `notWatchedControl` calling
// ifVideoNotWatched) stay hidden until a video that came up while the offer was open has closed;
// then the one for its outcome appears, as the ad layer reports it (last video earned or not).
#include "platform/engine/Engine.h"

namespace mission {

class watchvideo : public engine::Component {
    LS_COMPONENT(watchvideo)
public:
    engine::Ref<engine::GameObject> watchedControl;
    engine::Ref<engine::GameObject> notWatchedControl;

    void Update() override;
    void ifVideoWatched();
    void ifVideoNotWatched();
    void watchVideo();

    static void Describe(engine::Describer<watchvideo>& d) {
        d.field("watchedControl", &watchvideo::watchedControl);
        d.field("notWatchedControl", &watchvideo::notWatchedControl);
        d.op("ifVideoWatched", &watchvideo::ifVideoWatched);
        d.op("ifVideoNotWatched", &watchvideo::ifVideoNotWatched);
        d.op("watchVideo", &watchvideo::watchVideo);
    }

private:
    bool OfferOpen() const;
    bool videoUp_ = false;  // a full-screen ad came up while the offer was open
};

}  // namespace mission
