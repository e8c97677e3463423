// The daily reward's cycle and ring, and the timed reward, against a pinned clock.
#include <cmath>
#include <limits>

#include "FrontendScene.h"
#include "frontend/DailyRewardManage.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextTable.h"
#include "platform/ui/UIAnimator.h"

namespace frontendtest {

class Rewards : public FrontendScene {
protected:
    const std::string D = "MainCanvas/DailyReward/";
    std::string Day(int n) const { return D + "DayCoin/Day" + std::to_string(n); }
    void OpenMenu() {
        e->prefs.SetInt("PrivacyPolicy", 1);
        e->prefs.SetInt("Sound", 1);
        Load("MainMenu");
        Run(3.2f);
        ASSERT_TRUE(Active("MainCanvas"));
    }
    // The menu again within the run: the intro still plays while the logo is allowed.
    void Reopen() {
        Load("MainMenu");
        Run(3.2f);
    }
    float Ring() const { return Get<ui::Image>(D + "Ring/Fill").fillAmount; }
    bool Glows(int n) const { return Get<ui::UIAnimator>(Day(n)).isEnabled(); }
    std::vector<int> Claimable() const {
        std::vector<int> out;
        for (int n = 1; n <= 7; ++n)
            if (Interactable(Day(n))) out.push_back(n);
        return out;
    }
    // The next-claim moment as saved.
    double SavedMoment() const {
        auto m =
            services::Clock::FromLocal({e->prefs.GetInt("year"), e->prefs.GetInt("month"), e->prefs.GetInt("day"),
                                        e->prefs.GetInt("hour"), e->prefs.GetInt("minute"), e->prefs.GetInt("second")});
        return m ? *m : -1;
    }
};

TEST_F(Rewards, FirstVisitEverPaysDayOneAtOnceAndSetsTheNextClaimADayLater) {
    OpenMenu();
    // With nothing saved, day 1 is open at once even though the ring already shows a full wait.
    EXPECT_EQ(Claimable(), std::vector<int>{1});
    EXPECT_TRUE(Glows(1));
    EXPECT_NEAR(Ring(), 1.0f, 1e-3f);
    // Days not yet due look disabled: faded against the claimable one.
    EXPECT_LT(Get<ui::Image>(Day(2)).drawColor().a, Get<ui::Image>(Day(1)).drawColor().a);
    ASSERT_TRUE(Click(Day(1)));
    EXPECT_EQ(Coins(), 100);
    EXPECT_EQ(TextOf(D + "CoinText"), "You Got 100 Free Coins!");
    // Days holds the number of claims made in the current cycle, so the next day to open is Days +
    // 1.
    EXPECT_EQ(e->prefs.GetInt("Days"), 1);
    EXPECT_DOUBLE_EQ(SavedMoment(), Noon() + 86400);
    EXPECT_TRUE(Claimable().empty());
    EXPECT_FALSE(Glows(1));
}

TEST_F(Rewards, RingAfterTwoHoursIsMostlyFullAndAfterTwentyFiveTheNextDayGlows) {
    // Day 3 was claimed at Noon(): the next claim is due a day later.
    e->prefs.SetInt("Days", 3);
    services::LocalDateTime due = services::Clock::ToLocal(Noon() + 86400);
    for (auto [k, v] : {std::pair{"year", due.year},
                        {"month", due.month},
                        {"day", due.day},
                        {"hour", due.hour},
                        {"minute", due.minute},
                        {"second", due.second}})
        e->prefs.SetInt(k, v);
    services::Clock::SetFixed(Noon() + 2 * 3600);
    OpenMenu();
    EXPECT_NEAR(Ring(), 22.0f / 24.0f, 1e-3f);
    EXPECT_TRUE(Claimable().empty());
    services::Clock::SetFixed(Noon() + 25 * 3600);
    Reopen();
    EXPECT_EQ(Ring(), 0.0f);
    EXPECT_EQ(Claimable(), std::vector<int>{4});
    EXPECT_TRUE(Glows(4));
    ASSERT_TRUE(Click(Day(4)));
    EXPECT_EQ(Coins(), 400);
}

TEST_F(Rewards, TheSeventhClaimPaysAThousandAndStartsANewCycle) {
    e->prefs.SetInt("Days", 6);
    e->prefs.SetInt("TotalScore", 50);
    services::LocalDateTime past = services::Clock::ToLocal(Noon() - 60);
    for (auto [k, v] : {std::pair{"year", past.year},
                        {"month", past.month},
                        {"day", past.day},
                        {"hour", past.hour},
                        {"minute", past.minute},
                        {"second", past.second}})
        e->prefs.SetInt(k, v);
    OpenMenu();
    EXPECT_EQ(Claimable(), std::vector<int>{7});
    ASSERT_TRUE(Click(Day(7)));
    EXPECT_EQ(Coins(), 1050);
    EXPECT_EQ(TextOf(D + "CoinText"), "You Got 1000 Free Coins!");
    EXPECT_FALSE(e->prefs.HasKey("Days"));
    // Next visit: day 1 at once, whatever the ring says.
    Reopen();
    EXPECT_GT(Ring(), 0.99f);
    EXPECT_EQ(Claimable(), std::vector<int>{1});
}

TEST_F(Rewards, OddSavedDaysAndDatesFallBackToAFirstVisit) {
    struct Case {
        const char* what;
        int days;
        services::LocalDateTime date;
    };
    for (Case c :
         {Case{"days 9", 9, services::Clock::ToLocal(Noon() - 60)},
          Case{"days -2", -2, services::Clock::ToLocal(Noon() - 60)}, Case{"month 13", 0, {2026, 13, 1, 0, 0, 0}},
          Case{"31 February", 0, {2026, 2, 31, 8, 0, 0}}, Case{"second 75", 0, {2026, 6, 1, 8, 0, 75}},
          // A tampered month at the integer's limits once overflowed before any range check.
          Case{"month INT32_MIN", 0, {2026, std::numeric_limits<int>::min(), 1, 0, 0, 0}},
          Case{"hour INT32_MAX", 0, {2026, 6, 1, std::numeric_limits<int>::max(), 0, 0}},
          Case{"day INT32_MIN", 0, {2026, 6, std::numeric_limits<int>::min(), 0, 0, 0}}}) {
        SCOPED_TRACE(c.what);
        e->prefs.DeleteAll();
        e->prefs.SetInt("Days", c.days);
        for (auto [k, v] : {std::pair{"year", c.date.year},
                            {"month", c.date.month},
                            {"day", c.date.day},
                            {"hour", c.date.hour},
                            {"minute", c.date.minute},
                            {"second", c.date.second}})
            e->prefs.SetInt(k, v);
        OpenMenu();
        bool badDate = c.days == 0;
        if (badDate) {
            EXPECT_DOUBLE_EQ(SavedMoment(), Noon() + 86400);  // rewritten as a first visit
        }
        EXPECT_TRUE(Interactable(Day(1)));
        ASSERT_TRUE(Click(Day(1)));
        EXPECT_EQ(Coins(), 100);
        EXPECT_EQ(e->prefs.GetInt("Days"), 1);
    }
}

TEST_F(Rewards, TheRingCountsDownAtAHighFrameRate) {
    OpenMenu();
    ASSERT_TRUE(Click(Day(1)));
    auto& daily = Get<frontend::DailyRewardManage>("MainCanvas/DailyReward");
    // An hour at 240 frames a second: each step of 1/(240*86400) is below half a float's step at 1,
    // so a single-precision countdown would never move.
    e->Frame(1.0f / 240.0f);
    // Calls the component alone because 864,000 full engine frames would be slow. With the frame
    // above, the steps add up to one hour.
    for (int i = 1; i < 240 * 3600; ++i) daily.Update();
    // The tolerance of 1e-4 of a day is about 8.6 s, enough to absorb the few seconds the menu
    // took to open.
    EXPECT_NEAR(Ring(), 23.0f / 24.0f, 1e-4f);
}

// The wait is five minutes of service time. The first part stops at 4:50, and the 15 s spent in
// another scene bring it to 5:05, so it is open on return.
TEST_F(Rewards, TheTimedRewardOpensAfterItsMinutesAndClaimingRestartsTheWait) {
    OpenMenu();
    const std::string claim = "TimeReward/Claim";
    EXPECT_FALSE(Interactable(claim));
    services::Clock::Advance(4 * 60 + 50);
    Frames(1);
    EXPECT_FALSE(Interactable(claim));
    // The wait goes on in other scenes.
    ASSERT_TRUE(Click("MainCanvas/Play"));
    Frames(2);
    services::Clock::Advance(15);
    Frames(1);
    Load("MainMenu");
    Frames(1);
    ASSERT_TRUE(Interactable(claim));
    // Three below the largest 32-bit value, so adding 10 would overflow; the total must stop at
    // the maximum, while the message still names the full 10.
    e->prefs.SetInt("TotalScore", std::numeric_limits<std::int32_t>::max() - 3);
    ASSERT_TRUE(Click(claim));
    EXPECT_EQ(Coins(), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(TextOf("TimeReward/Message"), "You Got 10 Free Coins!");
    EXPECT_FALSE(Interactable(claim));
    // The new wait runs from the claim: closed at 4:59 and open at exactly 5:00.
    services::Clock::Advance(5 * 60 - 1);
    Frames(1);
    EXPECT_FALSE(Interactable(claim));
    services::Clock::Advance(1);
    Frames(1);
    EXPECT_TRUE(Interactable(claim));
}

// The button says when it can be claimed: the time left counting down, READY once it takes the press.
TEST_F(Rewards, TheTimedRewardShowsItsCountdownAndReadsReadyWhenItCanBeClaimed) {
    OpenMenu();
    const std::string timer = "TimeReward/Claim/Timer";
    // The menu opened 3.2 s of frames after the reward's clock started, on a pinned clock.
    EXPECT_EQ(TextOf(timer), "05:00");
    services::Clock::Advance(61.5);
    Frames(1);
    EXPECT_EQ(TextOf(timer), "03:59");
    services::Clock::Advance(238.4);
    Frames(1);
    EXPECT_EQ(TextOf(timer), "00:01");
    services::Clock::Advance(0.1);
    Frames(1);
    EXPECT_EQ(TextOf(timer), "READY");
    ASSERT_TRUE(Click("TimeReward/Claim"));
    Frames(1);
    EXPECT_EQ(TextOf(timer), "05:00");
    // In the player's language.
    ui::texts::SetLanguage("de");
    services::Clock::Advance(300);
    Frames(1);
    EXPECT_EQ(TextOf(timer), "BEREIT");
    ui::texts::SetLanguage("en");
    // Hidden under a popup, the consent panel and the intro: only the menu itself shows it.
    ASSERT_TRUE(Click("MainCanvas/ExitButton"));
    Frames(1);
    EXPECT_FALSE(Get<ui::Canvas>("TimeReward").isEnabled());
    EXPECT_FALSE(Click("TimeReward/Claim"));
    ASSERT_TRUE(Click("MainCanvas/ExitScreen/Stay"));
    Frames(1);
    EXPECT_TRUE(Get<ui::Canvas>("TimeReward").isEnabled());
    e->prefs.SetInt("PrivacyPolicy", 0);
    Load("MainMenu");
    Frames(2);
    EXPECT_FALSE(Get<ui::Canvas>("TimeReward").isEnabled());
}

TEST(TimedRewardCountdown, ReadsMinutesAndSecondsUnderAnHourThenHoursAndMinutes) {
    const std::pair<double, const char*> kCases[] = {
        {300, "05:00"},  {299.2, "05:00"},   {59.9, "01:00"},    {0.2, "00:01"},    {1, "00:01"},
        {3599, "59:59"}, {3599.5, "1:00 h"}, {3600, "1:00 h"},   {3660, "1:01 h"},  {5 * 3600 + 59, "5:00 h"},
        {0, ""},         {-12, ""},          {std::nan(""), ""}, {1e12, "99:59 h"},
    };
    for (const auto& [seconds, text] : kCases) EXPECT_EQ(frontend::CountdownText(seconds), text) << seconds;
}

}  // namespace frontendtest
