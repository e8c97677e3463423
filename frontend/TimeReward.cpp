#include "frontend/TimeReward.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/services/Clock.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Modal.h"

namespace frontend {

engine::Ref<TimeReward> TimeReward::instance;

void TimeReward::Start() {
    if (!instance) {
        instance = ref<TimeReward>();
        // Minutes become seconds: 5 gives a deadline 300 seconds ahead.
        targetTime = services::Clock::Now() + timeInMinutes * 60.0;
        engine().DontDestroyOnLoad(gameObject());
    } else if (instance.get() != this) {
        // A later copy removes itself, leaving the running countdown untouched.
        engine().Destroy(gameObject());
    }
}

std::string CountdownText(double secondsLeft) {
    if (!(secondsLeft > 0)) return {};
    // 99:59 h is far beyond any wait the game sets; a longer one (a clock set back) still shows a
    // time rather than nonsense.
    constexpr double kMost = 99 * 3600.0 + 59 * 60;
    const auto whole = static_cast<long long>(std::ceil(std::min(secondsLeft, kMost)));
    char buf[32];
    if (whole < 3600)
        std::snprintf(buf, sizeof buf, "%02lld:%02lld", whole / 60, whole % 60);
    else
        std::snprintf(buf, sizeof buf, "%lld:%02lld h", whole / 3600, (whole % 3600) / 60);
    return buf;
}

void TimeReward::Update() {
    // Shown on the main menu itself only: not over the consent panel or the intro, and not over a
    // popup (drawn above it, it would take clicks the popup holds back from the menu).
    bool show = scenes().activeScene() == "MainMenu" && !ui::Modal::Top(engine());
    if (show) {
        engine::GameObject* menu = engine().FindPath("MainCanvas");
        show = menu && menu->activeInHierarchy();
    }
    if (auto canvas = gameObject().GetComponent<ui::Canvas>()) canvas->enabled = show;
    double now = services::Clock::Now();
    remainingTime = std::max(0.0, targetTime - now);
    if (now >= targetTime) claimButtom->interactable = true;
    if (!timerText) return;
    // READY only once the button takes the press; until then the time left (a wait of under a
    // second still reads "00:01").
    const bool ready = claimButtom->interactable;
    std::string text = ready ? std::string() : CountdownText(remainingTime);
    if (shownOnce_ && ready == shownReady_ && text == shown_) return;
    shownOnce_ = true;
    shownReady_ = ready;
    shown_ = text;
    if (ready)
        timerText->SetKey("reward.ready");
    else
        timerText->SetPlain(text);
}

void TimeReward::OnDestroy() {
    // The check stops a discarded copy from clearing the reference to the live one.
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
    d.field("timerText", &TimeReward::timerText);
    d.op("ClaimReward", &TimeReward::ClaimReward);
}

}  // namespace frontend
