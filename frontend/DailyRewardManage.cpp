/*
 * Runs a seven-step reward on a 24-hour countdown. Start restores the saved next-claim moment, or
 * sets one a day ahead, and switches the day buttons off. Update drains the ring and, once it is
 * empty, opens the button whose index equals Days(). AvailDailyReward pays for that index,
 * restarts the countdown and moves "Days" on, so the saved moment and "Days" carry the state from
 * one run to the next.
 */
#include "frontend/DailyRewardManage.h"

#include <algorithm>

#include "platform/services/Clock.h"
#include "platform/ui/UIAnimator.h"
#include "rules/SavedKeys.h"

namespace frontend {

namespace {
constexpr double kDay = 86400.0;
constexpr int kCoins[7] = {100, 200, 300, 400, 500, 600, 1000};
}  // namespace

int DailyRewardManage::Days() {
    int d = rules::keys::Days.Get(prefs());
    return d >= 0 && d <= 6 ? d : 0;
}

int DailyRewardManage::CoinsFor(int days) { return days >= 0 && days <= 6 ? kCoins[days] : 0; }

void DailyRewardManage::WriteDate(double moment) {
    services::LocalDateTime t = services::Clock::ToLocal(moment);
    // Start reads the parts back in this same order and takes the presence of the first as the
    // sign that a moment was saved.
    const int parts[6] = {t.year, t.month, t.day, t.hour, t.minute, t.second};
    for (std::size_t i = 0; i < 6; ++i) rules::keys::ClaimMoment[i].Set(prefs(), parts[i]);
}

void DailyRewardManage::ComputeRing() {
    double now = services::Clock::Now();
    currentTime = now;
    remainingTime = dateFixed - now;
    timeRemaining = static_cast<float>(remainingTime / 3600.0) * 3600.0f;
    // Six hours left gives 21600 / 86400 = 0.25 of the ring. A moment already past gives a
    // negative span, which clamps to 0 and lets Update go straight to the buttons.
    ring_ = std::clamp(static_cast<double>(timeRemaining) / kDay, 0.0, 1.0);
    myImage->fillAmount = static_cast<float>(ring_);
}

int DailyRewardManage::DayCount() const {
    if (!DayCoin) throw engine::ScriptError("DayCoin is not set");
    return DayCoin->transform().childCount();
}

void DailyRewardManage::SetDay(int index, bool interactable, bool glow) {
    // DayCoin is not tested here: callers run DayCount first, which throws when it is unset, and
    // take their index from that count.
    engine::GameObject& day = DayCoin->transform().GetChild(index).gameObject();
    if (auto b = day.GetComponent<ui::Button>()) b->interactable = interactable;
    if (auto anim = day.GetComponent<ui::UIAnimator>()) {
        anim->enabled = glow;
        // Play is skipped when "Glow" is already the current state, so a repeated call does not
        // start it again.
        if (glow && anim->HasState("Glow") && anim->currentState() != "Glow") anim->Play("Glow");
        // Puts back the normal size, since an animation switched off partway could leave the
        // button scaled.
        if (!glow) day.transform().localScale = engine::Vec3{1, 1, 1};
    }
}

void DailyRewardManage::Start() {
    std::optional<double> saved;
    const auto& m = rules::keys::ClaimMoment;
    if (m[0].Has(prefs())) {
        services::LocalDateTime t{m[0].Get(prefs()), m[1].Get(prefs()), m[2].Get(prefs()),
                                  m[3].Get(prefs()), m[4].Get(prefs()), m[5].Get(prefs())};
        saved = services::Clock::FromLocal(t);
        if (!saved) engine::LogWarning("Daily reward: the saved next-claim date is not a valid time; starting afresh");
    }
    // An invalid saved date leaves `saved` empty, so it is replaced by a fresh full-day wait just
    // as if none had been stored.
    if (saved) {
        dateFixed = *saved;
    } else {
        dateFixed = services::Clock::Now() + kDay;
        WriteDate(dateFixed);
    }
    ComputeRing();
    const int n = DayCount();
    for (int i = 0; i < n; ++i) SetDay(i, false, false);
    // Update's loop begins at index 1, so button 0 is opened only here.
    if (Days() == 0 && n > 0) SetDay(0, true, true);
}

void DailyRewardManage::Update() {
    if (ring_ > 0) {
        // Frame time drains the ring, and ring_ rather than remainingTime decides when the wait
        // ends. A change of the device clock therefore does not move the ring until ComputeRing
        // runs again.
        ring_ = std::max(0.0, ring_ - static_cast<double>(time().deltaTime()) / kDay);
        myImage->fillAmount = static_cast<float>(ring_);
        remainingTime = dateFixed - services::Clock::Now();
        return;
    }
    const int d = Days();
    const int n = DayCount();
    for (int i = 1; i < n; ++i) {
        engine::GameObject& day = DayCoin->transform().GetChild(i).gameObject();
        if (auto b = day.GetComponent<ui::Button>()) b->interactable = i == d;
        // Once SetDay has enabled the animator this test fails, so the glow is started once and
        // not on every frame.
        if (i == d)
            if (auto anim = day.GetComponent<ui::UIAnimator>(); anim && !anim->enabled) SetDay(i, true, true);
    }
}

void DailyRewardManage::AvailDailyReward() {
    dateFixed = services::Clock::Now() + kDay;
    WriteDate(dateFixed);
    ComputeRing();
    // The raw value is read only to log a mismatch; the payment and the next day use the checked
    // one.
    const int stored = rules::keys::Days.Get(prefs());
    const int d = Days();
    if (stored != d) engine::LogWarning("Daily reward: \"Days\" held " + std::to_string(stored) + "; counted as day 1");
    // Paid before "Days" moves on: a claim at index 2 pays 300 coins and then stores 3.
    Wallet().Change(CoinsFor(d), rules::CoinReason::DailyReward);
    coinText->SetKey("reward.daily_coins", {{"coins", std::to_string(CoinsFor(d))}});
    rules::keys::Days.Set(prefs(), d + 1);
    const int n = DayCount();
    for (int i = 0; i < n; ++i) SetDay(i, false, false);
    // Claiming index 6 stores 7, which has no button or amount, so the key is removed and the
    // count starts over.
    if (rules::keys::Days.Get(prefs()) == 7) rules::keys::Days.Delete(prefs());
}

void DailyRewardManage::Play_ButtonClickSound() { PlayClick(SourceOn(gameObject()), GlowSound); }

void DailyRewardManage::Describe(engine::Describer<DailyRewardManage>& d) {
    d.field("myImage", &DailyRewardManage::myImage);
    d.field("dateFixed", &DailyRewardManage::dateFixed);
    d.field("currentTime", &DailyRewardManage::currentTime);
    d.field("remainingTime", &DailyRewardManage::remainingTime);
    d.field("timeRemaining", &DailyRewardManage::timeRemaining);
    d.field("DayCoin", &DailyRewardManage::DayCoin);
    d.field("coinText", &DailyRewardManage::coinText);
    d.field("GlowSound", &DailyRewardManage::GlowSound);
    d.op("AvailDailyReward", &DailyRewardManage::AvailDailyReward);
    d.op("Play_ButtonClickSound", &DailyRewardManage::Play_ButtonClickSound);
}

}  // namespace frontend
