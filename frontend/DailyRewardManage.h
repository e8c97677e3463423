#pragma once
// The daily reward: seven day buttons paying a rising amount, one claim a day, a ring counting
// down to the next claim. The next-claim moment lives in the saved state in local calendar parts.
#include "frontend/MenuUi.h"

namespace frontend {

class DailyRewardManage : public engine::Component {
    LS_COMPONENT(DailyRewardManage)
public:
    ImageRef myImage;
    // Moments in seconds since the epoch (the clock's own unit); spans in seconds.
    double dateFixed = 0;
    double currentTime = 0;
    double remainingTime = 0;
    float timeRemaining = 0;
    ObjectRef DayCoin;
    TextRef coinText;
    ClipRef GlowSound;

    void Start() override;
    void Update() override;
    void AvailDailyReward();
    void Play_ButtonClickSound();

    // "Days" as the reward reads it: a value outside 0..6 counts as 0.
    static int Days();
    // Coins for a claim at `days` (0 for a value outside 0..6).
    static int CoinsFor(int days);

    static void Describe(engine::Describer<DailyRewardManage>& d);

private:
    void WriteDate(double moment);
    void ComputeRing();
    void SetDay(int index, bool interactable, bool glow);
    int DayCount() const;
    // The ring's fill counted down in double precision: a single-precision fill loses frame times
    // of 1/86400 and would never empty at high frame rates.
    double ring_ = 0;
};

}  // namespace frontend
