// The stars of a won quest, from a recorded mission, and the best kept per quest.
#include <gtest/gtest.h>

#include "mission/DifficultyLine.h"
#include "mission/MissionRating.h"
#include "mission/MissionStars.h"
#include "platform/engine/Engine.h"
#include "platform/kit/CharacterHealth.h"
#include "platform/kit/Difficulty.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSetup.h"
#include "rules/Stars.h"

namespace {

using mission::MissionRating;
using mission::MissionRecord;

TEST(MissionRating, EachStarHasItsOwnRule) {
    struct Case {
        MissionRecord r;
        bool time, head, unseen;
    } cases[] = {
        {{200, 150, 3, 2, 0}, true, true, true},    // fast, mostly headshots, never seen
        {{200, 100, 3, 2, 0}, true, true, true},    // exactly half the time left still counts
        {{200, 99, 4, 1, 0}, false, false, true},   // slow, one headshot in four
        {{200, 180, 2, 0, 3}, true, false, false},  // no headshot; seen three times
        {{200, 20, 0, 0, 1}, false, true, false},   // nothing to shoot: the aim star stands
        {{0, 0, 1, 1, 0}, false, true, true},       // no time limit known: no time star
    };
    for (const auto& c : cases) {
        auto m = MissionRating::Rate(c.r);
        EXPECT_EQ(m.timeStar, c.time) << c.r.timeLeft;
        EXPECT_EQ(m.headshotStar, c.head) << c.r.headshots << "/" << c.r.kills;
        EXPECT_EQ(m.unseenStar, c.unseen) << c.r.alerts;
        EXPECT_EQ(m.stars(), int(c.time) + int(c.head) + int(c.unseen));
    }
}

TEST(MissionRating, TheBreakdownAndTheBestPerQuestAreKept) {
    engine::SavedState prefs;
    MissionRecord seen{200, 130.4f, 2, 1, 1};
    auto m = MissionRating::RateAndRecord(prefs, 5, seen);
    EXPECT_EQ(m.stars(), 2);
    auto lines = m.Breakdown(seen);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "Time: 131 s left \u2605");
    EXPECT_EQ(lines[1], "Headshots: 1 of 2 \u2605");
    EXPECT_EQ(lines[2], "Seen: the alarm was raised \u2606");
    EXPECT_EQ(rules::BestStars(prefs, 5), 2);
    MissionRating::RateAndRecord(prefs, 5, {200, 10, 2, 0, 1});  // a worse run keeps the best
    EXPECT_EQ(rules::BestStars(prefs, 5), 2);
    MissionRating::RateAndRecord(prefs, 5, {200, 150, 2, 2, 0});
    EXPECT_EQ(rules::BestStars(prefs, 5), 3);
    EXPECT_EQ(rules::BestStars(prefs, 6), 0);
}

TEST(MissionStars, AWinWritesTheStarsIntoTheSuccessPopupAndKeepsTheBest) {
    engine::Engine e;
    ui::Install(e);
    engine::GameObject& gm = e.CreateObject("GameManager");
    auto stars = gm.AddComponent<mission::MissionStars>();
    engine::GameObject& popup = e.CreateObject("SuccessPopUp");
    e.Frame(1 / 60.0f);
    stars->timeLimit = 200;
    stars->OnKill();
    stars->OnKill(true);
    auto m = stars->Finish(4, 150, &popup);
    EXPECT_EQ(m.stars(), 3);  // no SniperAim in the scene: nobody was alerted
    ASSERT_EQ(popup.transform().childCount(), 1);
    auto text = popup.transform().GetChild(0).gameObject().GetComponent<ui::Text>();
    ASSERT_TRUE(text);
    EXPECT_EQ(text->text,
              "Rating: \u2605\u2605\u2605 (3 of 3)\nTime: 150 s left \u2605   Headshots: 1 of 2 \u2605   Unseen: no "
              "alarm raised \u2605");
    EXPECT_EQ(e.prefs.GetInt("QuestStars4"), 3);
    stars->Finish(4, 10, &popup);  // a second, slower win: the same text box, the best kept
    EXPECT_EQ(popup.transform().childCount(), 1);
    EXPECT_EQ(stars->stars, 2);
    EXPECT_EQ(e.prefs.GetInt("QuestStars4"), 3);
    EXPECT_EQ(mission::MissionStars::StarsLine(1), "Rating: \u2605\u2606\u2606 (1 of 3)");
}

TEST(DifficultyLine, TheInfoPopupNamesTheDifficultyInItsOwnLine) {
    engine::Engine e;
    engine::GameObject& popup = e.CreateObject("InfoPopUp");
    e.CreateObject("Statement", &popup.transform()).AddComponent<ui::Text>()->text = "Photograph the courier";
    mission::ShowDifficultyLine(popup);
    ASSERT_EQ(popup.transform().childCount(), 2);
    EXPECT_EQ(popup.transform().GetChild(0).gameObject().GetComponent<ui::Text>()->text, "Photograph the courier");
    EXPECT_EQ(popup.transform().GetChild(1).gameObject().GetComponent<ui::Text>()->text, "Difficulty: Normal");
    kit::SaveDifficulty(e.prefs, kit::DifficultyLevel::Easy);
    mission::ShowDifficultyLine(popup);
    EXPECT_EQ(popup.transform().childCount(), 2);
    EXPECT_EQ(popup.transform().GetChild(1).gameObject().GetComponent<ui::Text>()->text, "Difficulty: Easy");
}

TEST(MissionStars, EachDeathCountsOnce) {
    engine::Engine e;
    auto stars = e.CreateObject("GameManager").AddComponent<mission::MissionStars>();
    auto a = e.CreateObject("Guard").AddComponent<kit::CharacterHealth>();
    auto b = e.CreateObject("Guard").AddComponent<kit::CharacterHealth>();
    e.Frame(1 / 60.0f);
    EXPECT_EQ(stars->kills, 0);
    a->dead = true;
    for (int i = 0; i < 60; ++i) e.Frame(1 / 60.0f);
    EXPECT_EQ(stars->kills, 1);
    b->dead = true;
    for (int i = 0; i < 60; ++i) e.Frame(1 / 60.0f);
    EXPECT_EQ(stars->kills, 2);
    EXPECT_EQ(stars->headshots, 0);
}

TEST(MissionStars, AKillSwappedForABodyCountsAndOnlyAKillingHeadHitIsAHeadshot) {
    engine::Engine e;
    auto stars = e.CreateObject("GameManager").AddComponent<mission::MissionStars>();
    engine::GameObject& guard = e.CreateObject("Guard");
    auto a = guard.AddComponent<kit::CharacterHealth>();
    auto b = e.CreateObject("Sentry").AddComponent<kit::CharacterHealth>();
    e.Frame(1 / 60.0f);
    // A head hit that does not kill, then a kill two seconds later: no headshot.
    stars->OnHeadshot();
    for (int i = 0; i < 120; ++i) e.Frame(1 / 60.0f);
    a->dead = true;
    e.Destroy(guard);  // the dead are replaced by a body at the end of the frame
    e.Frame(1 / 60.0f);
    for (int i = 0; i < 60; ++i) e.Frame(1 / 60.0f);
    EXPECT_EQ(stars->kills, 1);
    EXPECT_EQ(stars->headshots, 0);
    // The head hit that kills.
    stars->OnHeadshot();
    b->dead = true;
    e.Frame(1 / 60.0f);
    EXPECT_EQ(stars->kills, 2);
    EXPECT_EQ(stars->headshots, 1);
}

}  // namespace
