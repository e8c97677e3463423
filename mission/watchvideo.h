#pragma once
// The two outcome actions of the mission's skip offer: skip to the next quest, or play it again.
// Their controls (`watchedControl` calling ifVideoWatched, `notWatchedControl` calling
// ifVideoNotWatched) stay hidden until a video that came up while the offer was open has closed;
// then the one for its outcome appears, as the ad layer reports it (last video earned or not).
// The skip itself holds only after such a video closed with its reward: a skip control pressed
// before (a stale button, a key, a script) logs and does nothing. The offer's line says what the
// popup does now, and the video control goes once the reward is in. When the mission controller
// reports a press of the video control (watchVideo) and no video comes up within kNoVideoAfter
// seconds (no ad network, none loaded), the line says so (`noVideoLine`).
#include <string>

#include "platform/engine/Engine.h"
#include "platform/ui/Text.h"

namespace mission {

class watchvideo : public engine::Component {
    LS_COMPONENT(watchvideo)
public:
    engine::Ref<engine::GameObject> watchedControl;
    engine::Ref<engine::GameObject> notWatchedControl;
    engine::Ref<engine::GameObject> videoControl;  // the offer's "watch a video" control
    engine::Ref<ui::Text> offerLine;               // what the offer says
    // The text keys of what the offer says after the video.
    std::string earnedLine = "mission.skip_earned";
    std::string notEarnedLine = "mission.skip_not_earned";
    std::string noVideoLine = "mission.no_video";
    static constexpr float kNoVideoAfter = 1.0f;  // real seconds: the popup pauses the game

    void Update() override;
    void ifVideoWatched();
    void ifVideoNotWatched();
    void watchVideo();

    static void Describe(engine::Describer<watchvideo>& d) {
        d.field("watchedControl", &watchvideo::watchedControl);
        d.field("notWatchedControl", &watchvideo::notWatchedControl);
        d.field("videoControl", &watchvideo::videoControl);
        d.field("offerLine", &watchvideo::offerLine);
        d.field("earnedLine", &watchvideo::earnedLine);
        d.field("notEarnedLine", &watchvideo::notEarnedLine);
        d.field("noVideoLine", &watchvideo::noVideoLine);
        d.op("ifVideoWatched", &watchvideo::ifVideoWatched);
        d.op("ifVideoNotWatched", &watchvideo::ifVideoNotWatched);
        d.op("watchVideo", &watchvideo::watchVideo);
    }

private:
    bool OfferOpen() const;
    bool videoUp_ = false;   // a full-screen ad came up while the offer was open
    bool rewarded_ = false;  // a video watched from the offer closed with its reward
    bool asked_ = false;     // the video control was pressed and nothing has come up yet
    float askedAt_ = 0;      // real time of that press
};

}  // namespace mission
