#pragma once
// The weapon screen's rewarded-video offer: watch a video for coins when a weapon is out of reach.
// Once the video closes, the follow-up control for its outcome appears: `watchedControl` (which
// calls ifVideoWatched) when the reward was earned, `notWatchedControl` (ifVideoNotWatched) if not.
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

    static void Describe(engine::Describer<NewWatchVideo>& d);

private:
    WeaponManager& Shop() const;
    void HideFollowUps();
    bool asked_ = false;  // a video was asked for and has not closed yet
    bool shown_ = false;  // that video is on screen
};

}  // namespace frontend
