#pragma once
// The timed reward: a claim button that pays every few minutes of running time. One instance lives
// on its own root for the whole run and shows only on the main menu.
#include <string>

#include "frontend/MenuUi.h"

namespace frontend {

class TimeReward : public engine::Component {
    LS_COMPONENT(TimeReward)
public:
    int timeInMinutes = 5;
    ButtonRef claimButtom;
    int rewardCoins = 10;
    // Seconds since the epoch, as the clock counts.
    double targetTime = 0;
    double remainingTime = 0;
    TextRef coinText;
    // Under the button's name: the time left until the next claim, or READY once it can be made.
    TextRef timerText;
    // The one live timed reward (none once it is destroyed).
    static engine::Ref<TimeReward> instance;

    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void ClaimReward();

    static void Describe(engine::Describer<TimeReward>& d);

private:
    std::string shown_;
    bool shownReady_ = false, shownOnce_ = false;
};

// How long until the timed reward can be claimed, as its button shows it: "mm:ss" under an hour
// ("04:59"), "h:mm h" from an hour ("1:05 h"), counted up to the whole second so it never reads
// "00:00" while still waiting; empty once nothing is left (the button then reads READY).
std::string CountdownText(double secondsLeft);

}  // namespace frontend
