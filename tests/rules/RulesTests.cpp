// The game's rules on a bare saved state: typed keys, wallet, progress, stars and the tables.
#include <gtest/gtest.h>

#include <limits>
#include <set>
#include <string>
#include <vector>

#include "platform/engine/Log.h"
#include "rules/Progress.h"
#include "rules/Quests.h"
#include "rules/SavedKeys.h"
#include "rules/Stars.h"
#include "rules/Wallet.h"
#include "rules/Weapons.h"

namespace {

using engine::SavedState;

// Writes through raw string names and reads through the typed keys, so renaming a key or changing
// its stored type fails here before it costs a player a save.
TEST(SavedKeys, KeepThePlayersSaveFormat) {
    // The names are the save format: a save written before the keys were typed must still load.
    SavedState prefs;
    prefs.SetInt("Quest", 4);
    prefs.SetInt("TotalScore", 1234);
    prefs.SetString("Scene", "MainScene");
    prefs.SetFloat("VolumeLevel", 0.25f);
    prefs.SetInt("Dragunov", 1);
    EXPECT_EQ(rules::keys::Quest.Get(prefs), 4);
    EXPECT_EQ(rules::keys::TotalScore.Get(prefs), 1234);
    EXPECT_EQ(rules::keys::Scene.Get(prefs), "MainScene");
    EXPECT_FLOAT_EQ(rules::keys::VolumeLevel.Get(prefs), 0.25f);
    // The number 4 is bound to the saved name "Dragunov". If OwnedKey(4) came to mean another
    // name, existing owners would lose the weapon.
    EXPECT_EQ(rules::keys::OwnedKey(4).Get(prefs), 1);
    // A value stored with another type reads as missing.
    prefs.SetString("Tutorial", "1");
    // The string "1" is not parsed into a number; the reader gets 0 instead.
    EXPECT_EQ(rules::keys::Tutorial.Get(prefs), 0);
}

TEST(SavedKeys, AWriteOutsideTheRangeIsLoggedAndHeld) {
    SavedState prefs;
    engine::LogCapture log;
    // The write is not dropped: the nearest allowed value, kLastQuest, is stored, and one error is
    // logged.
    rules::keys::Quest.Set(prefs, rules::kLastQuest + 5);
    EXPECT_EQ(prefs.GetInt("Quest"), rules::kLastQuest);
    EXPECT_EQ(log.CountLevel(engine::LogLevel::Error), 1);
    // A tampered value reaches the reader unchanged; Clamped holds it inside.
    prefs.SetInt("Quest", -3);
    EXPECT_EQ(rules::keys::Quest.Get(prefs), -3);
    // Code that needs a quest inside the range must ask for Clamped, because Get hands back
    // whatever the save holds.
    EXPECT_EQ(rules::keys::Quest.Clamped(prefs), 0);
}

TEST(Wallet, SaturatesAndReportsEveryChangeWithItsReason) {
    SavedState prefs;
    std::vector<std::string> events;
    rules::Wallet wallet(prefs, [&](const std::string& e) { events.push_back(e); });
    EXPECT_EQ(wallet.Change(500, rules::CoinReason::MissionWon), 500);
    // Change returns the new balance, not the amount applied: 500 - 1500 = -1000. Spending below
    // zero is not refused here, so a caller that must not create debt has to check the price
    // first.
    EXPECT_EQ(wallet.Change(-1500, rules::CoinReason::WeaponBought), -1000);
    // The balance is set behind the wallet's back, and the next Change starts from it, so the
    // wallet has to read the saved state at each call instead of keeping its own copy.
    prefs.SetInt("TotalScore", std::numeric_limits<std::int32_t>::max() - 10);
    EXPECT_EQ(wallet.Change(100, rules::CoinReason::RewardedVideo), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(wallet.Change(100, rules::CoinReason::DailyReward), std::numeric_limits<std::int32_t>::max());
    // Events carry what was really applied, not what was asked. With 10 left below the maximum, a
    // request for 100 reports +10; at the maximum it still reports, as +0.
    EXPECT_EQ(events, (std::vector<std::string>{"Coins Mission Won +500", "Coins Weapon Bought -1500",
                                                "Coins Rewarded Video +10", "Coins Daily Reward +0"}));
    constexpr std::int32_t max = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t min = std::numeric_limits<std::int32_t>::min();
    EXPECT_EQ(rules::SaturatingAdd(max - 50, 100), max);
    // The amount is 64 bits wide, and adding the largest one to a positive balance would overflow
    // even a 64-bit sum, so the limit has to be applied without forming that sum.
    EXPECT_EQ(rules::SaturatingAdd(max, std::numeric_limits<std::int64_t>::max()), max);
    EXPECT_EQ(rules::SaturatingAdd(min + 1, -5), min);
    EXPECT_EQ(rules::SaturatingAdd(min, std::numeric_limits<std::int64_t>::min()), min);
    EXPECT_EQ(rules::SaturatingAdd(1000, -1500), -500);
}

TEST(Progress, AdvancesOnlyForwardAndStopsAtTheLastQuest) {
    engine::LogCapture log;
    SavedState prefs;
    struct Case {
        // SavedQuest before the call, the quest just played, then the Quest and SavedQuest
        // expected afterwards. A quest of -1 means that Quest was not written.
        int saved, played, quest, savedAfter;
        bool rose;
    };
    // Replaying quest 2 with 5 saved selects quest 3 but leaves 5 saved. Playing the last but one
    // selects the last and raises the save to it. Playing the last has nothing after it, so
    // neither key changes.
    for (const Case c :
         {Case{5, 2, 3, 5, false}, Case{0, rules::kLastQuest - 1, rules::kLastQuest, rules::kLastQuest, true},
          Case{3, rules::kLastQuest, -1, 3, false}}) {
        // Clears the Quest left by the previous case; otherwise the default of -1 below could not
        // show that nothing was written.
        prefs.DeleteAll();
        prefs.SetInt("SavedQuest", c.saved);
        EXPECT_EQ(rules::AdvanceAfter(prefs, "Quest", c.played), c.rose) << c.played;
        EXPECT_EQ(prefs.GetInt("Quest", -1), c.quest) << c.played;
        EXPECT_EQ(prefs.GetInt("SavedQuest"), c.savedAfter) << c.played;
    }
    EXPECT_TRUE(log.Has(engine::LogLevel::Info, "Proceed to level : " + std::to_string(rules::kLastQuest)));
    prefs.SetInt("SavedQuest", rules::kLastQuest - 1);
    EXPECT_TRUE(rules::UnlockNext(prefs));
    // The first call went from the last but one to the last; the second has nowhere to go, returns
    // false and leaves the save as it is.
    EXPECT_FALSE(rules::UnlockNext(prefs));
    EXPECT_EQ(prefs.GetInt("SavedQuest"), rules::kLastQuest);
    rules::ResetProgress(prefs);
    EXPECT_EQ(prefs.GetInt("SavedQuest"), 0);
}

TEST(Stars, OnlyABetterRatingReplacesTheBest) {
    SavedState prefs;
    EXPECT_EQ(rules::BestStars(prefs, 3), 0);
    EXPECT_TRUE(rules::RecordStars(prefs, 3, 2));
    // One star after two is refused, and the best stays at two.
    EXPECT_FALSE(rules::RecordStars(prefs, 3, 1));
    EXPECT_EQ(rules::BestStars(prefs, 3), 2);
    EXPECT_TRUE(rules::RecordStars(prefs, 3, 9));  // held at three
    EXPECT_EQ(prefs.GetInt("QuestStars3"), 3);
    EXPECT_EQ(rules::BestStars(prefs, 4), 0);
    prefs.SetInt("QuestStars4", -2);
    // The range is held on reading too, so a negative rating in the save counts as no stars.
    EXPECT_EQ(rules::BestStars(prefs, 4), 0);
}

TEST(Tables, EveryRowIsUsable) {
    std::set<std::string> keys;
    std::set<int> slots;
    for (const rules::WeaponRules& w : rules::Weapons()) {
        EXPECT_TRUE(keys.insert(w.key).second) << w.key;  // ownership keys are distinct
        // Slots must be distinct, or the lookup by slot below could return only one of the rows
        // that share a slot.
        EXPECT_TRUE(slots.insert(w.slot).second) << w.key;
        EXPECT_GE(w.price, 0) << w.key;
        EXPECT_FALSE(w.displayName.empty()) << w.key;
        // A stepped scope zooms in, step by step; only a scope has steps.
        for (std::size_t i = 1; i < w.zoomSteps.size(); ++i) EXPECT_GT(w.zoomSteps[i], w.zoomSteps[i - 1]) << w.key;
        if (w.sight != rules::Sight::Scope) {
            EXPECT_TRUE(w.zoomSteps.empty()) << w.key;
        }
        EXPECT_GE(w.muzzleSpeed, 0) << w.key;
        // Compares addresses, so the lookup must return a pointer into the same table that
        // Weapons() exposes, not to a copy.
        EXPECT_EQ(rules::WeaponInSlot(w.slot), &w);
    }
    EXPECT_EQ(rules::WeaponFor(rules::WeaponCount()), nullptr);
    EXPECT_EQ(rules::WeaponFor(-1), nullptr);
    for (int q = 0; q < rules::kQuestCount; ++q) {
        const rules::QuestRules* r = rules::QuestFor(q);
        // An assert, not an expect, because the lines below dereference the pointer.
        ASSERT_NE(r, nullptr);
        EXPECT_GT(r->timeLimit, 0) << q;
        EXPECT_GT(r->destructionTarget, 0) << q;
        // A reward may be zero, while the time limit and the target must be above it.
        EXPECT_GE(r->reward, 0) << q;
    }
    EXPECT_EQ(rules::QuestFor(rules::kQuestCount), nullptr);
}

}  // namespace
