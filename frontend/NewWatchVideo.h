#pragma once
// The weapon screen's rewarded-video offer: watch a video for coins when a weapon is out of reach.
// Once the video closes, the follow-up control for its outcome appears: `watchedControl` (which
// calls ifVideoWatched) when the reward was earned, `notWatchedControl` (ifVideoNotWatched) if not.
// When no video comes up within kNoVideoAfter seconds of the press (or there is no ad layer), the
// shop's "no video available" panel says so.
#include "frontend/MenuUi.h"

namespace frontend {

class WeaponManager;

class NewWatchVideo : public engine::Component {
    LS_COMPONENT(NewWatchVideo)
public:
    // Follow-up controls, hidden until a video this screen asked for has closed.
    ObjectRef watchedControl;
    ObjectRef notWatchedControl;

    void Update() override;
    void watchVideo();
    void ifVideoWatched();
    void ifVideoNotWatched();

    static constexpr float kNoVideoAfter = 1.0f;  // real seconds

    static void Describe(engine::Describer<NewWatchVideo>& d);

private:
    WeaponManager& Shop() const;
    void HideFollowUps();
    void SayNoVideo();
    float askedAt_ = 0;   // real time of the press
    bool asked_ = false;  // a video was asked for and has not closed yet
    bool shown_ = false;  // that video is on screen
};

}  // namespace frontend
