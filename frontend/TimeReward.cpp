#include "frontend/TimeReward.h"

#include "platform/services/Clock.h"
#include "platform/ui/Canvas.h"

namespace frontend {

engine::Ref<TimeReward> TimeReward::instance;

void TimeReward::Start() {
    if (!instance) {
        instance = ref<TimeReward>();
        targetTime = services::Clock::Now() + timeInMinutes * 60.0;
        engine().DontDestroyOnLoad(gameObject());
    } else if (instance.get() != this) {
        engine().Destroy(gameObject());
    }
}

void TimeReward::Update() {
    if (auto canvas = gameObject().GetComponent<ui::Canvas>()) canvas->enabled = scenes().activeScene() == "MainMenu";
    double now = services::Clock::Now();
    if (now >= targetTime)
        claimButtom->interactable = true;
    else
        remainingTime = targetTime - now;
}

void TimeReward::OnDestroy() {
    if (instance.get() == this) instance = {};
}

void TimeReward::ClaimReward() {
    targetTime = services::Clock::Now() + timeInMinutes * 60.0;
    Wallet().Change(rewardCoins, rules::CoinReason::TimedReward);
    claimButtom->interactable = false;
    coinText->SetKey("reward.timed_coins");
}

void TimeReward::Describe(engine::Describer<TimeReward>& d) {
    d.field("timeInMinutes", &TimeReward::timeInMinutes);
    d.field("claimButtom", &TimeReward::claimButtom);
    d.field("rewardCoins", &TimeReward::rewardCoins);
    d.field("targetTime", &TimeReward::targetTime);
    d.field("remainingTime", &TimeReward::remainingTime);
    d.field("coinText", &TimeReward::coinText);
    d.op("ClaimReward", &TimeReward::ClaimReward);
}

}  // namespace frontend
