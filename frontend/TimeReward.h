#pragma once
// The timed reward: a claim button that pays every few minutes of running time. One instance lives
// on its own root for the whole run and shows only on the main menu.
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
    // The one live timed reward (none once it is destroyed).
    static engine::Ref<TimeReward> instance;

    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void ClaimReward();

    static void Describe(engine::Describer<TimeReward>& d);
};

}  // namespace frontend
