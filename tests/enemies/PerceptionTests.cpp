// Sight and hearing of the enemy brain.
#include "EnemyTestScene.h"

namespace enemytest {

// Gives each test a guard through one factory. All tests but the last set the state that
// CanSeeTarget reads, call it directly and check the flags it leaves on the AI, so they don't
// depend on when the brain's own routines look round.
struct PerceptionTest : EnemyFixture {
    // A guard at the origin facing +z (towards the player at z = 20) unless `yaw` turns it.
    enemies::AI& Guard(float yaw = 0) {
        return AddEnemy(
            "Guard", {0, 0.9f, 0}, [](enemies::AI& ai) { ai.shootRange = 0; }, yaw);
    }
};

TEST_F(PerceptionTest, BlindAndDeafForTheFirstSecondAfterSpawning) {
    LoadYard();
    auto& ai = Guard();
    ai.target = player->transform().ref();
    Seconds(0.5f);
    ai.CanSeeTarget();
    EXPECT_FALSE(ai.targetVisible);
    weapon->lastShotTime = Now();
    ai.CanSeeTarget();
    EXPECT_FALSE(ai.heardPlayer);
    // 0.5 + 0.6 = 1.1 s since spawning, just past the first second. The shot is 0.6 s old by then,
    // still recent enough to be heard, so either sense is enough here.
    Seconds(0.6f);
    ai.CanSeeTarget();
    EXPECT_TRUE(ai.heardPlayer || ai.targetVisible);
}

TEST_F(PerceptionTest, PlayerBehindACalmNpcIsUnseenUnlessSprintingHitHeardOrAlerted) {
    LoadYard();
    struct Case {
        const char* what;
        std::function<void(PerceptionTest&, enemies::AI&)> arrange;
        bool seen;
    };
    std::vector<Case> cases = {
        {"calm", [](PerceptionTest&, enemies::AI&) {}, false},
        {"sprinting", [](PerceptionTest& t, enemies::AI&) { t.walker->sprintActive = true; }, true},
        {"hit 5 s ago", [](PerceptionTest& t, enemies::AI& ai) { ai.attackedTime = t.Now() - 5; }, true},
        {"hit 7 s ago", [](PerceptionTest& t, enemies::AI& ai) { ai.attackedTime = t.Now() - 7; }, false},
        {"heard the player", [](PerceptionTest&, enemies::AI& ai) { ai.heardPlayer = true; }, true},
        {"timeout running", [](PerceptionTest& t, enemies::AI& ai) { ai.timeout = t.Now() + 1; }, true},
    };
    auto& ai = Guard(180);  // faces away from the player
    // Takes the clock past 7 s, so that even the "hit 7 s ago" case gives a time after the start,
    // and leaves the blind first second behind.
    Seconds(8);
    for (auto& c : cases) {
        // The cases share one guard, so whatever the last one set must go first. An attackedTime
        // of -16 is about 24 s ago at this point, far outside the time a hit counts.
        walker->sprintActive = false;
        ai.attackedTime = -16;
        ai.heardPlayer = false;
        ai.timeout = 0;
        ai.target = player->transform().ref();
        ai.targetEyeHeight = 0.5f;
        c.arrange(*this, ai);
        ai.CanSeeTarget();
        EXPECT_EQ(ai.targetVisible, c.seen) << c.what;
        // The guard faces away in every case, yet the flag is expected only where the player stays
        // unseen: it tells that being behind hides him, not merely where he stands.
        EXPECT_EQ(ai.playerIsBehind, !c.seen) << c.what;
    }
}

TEST_F(PerceptionTest, ARayThatHitsNothingIsClearSightAndAWallBlocksIt) {
    // The wall is at z = -10, behind the guard at first, so one yard serves both halves: open
    // ground towards z = 20, then a player at z = -20 with the wall halfway.
    LoadYard([](Engine& e) { AddBox(e, "Wall", {0, 1, -10}, {6, 3, 0.5f}); });
    auto& ai = Guard();
    Seconds(1.2f);
    ai.target = player->transform().ref();
    ai.CanSeeTarget();
    EXPECT_TRUE(ai.hits.empty());
    EXPECT_TRUE(ai.targetVisible);

    // Behind the wall (the guard turned round to face it).
    player->transform().SetPosition({0, 1, -20});
    ai.transform().SetRotation(Quat::Euler(0, 180, 0));
    Frames(1);
    ai.CanSeeTarget();
    EXPECT_TRUE(ai.sightBlocked);
    EXPECT_FALSE(ai.targetVisible);
}

TEST_F(PerceptionTest, OnlyUnsilencedRealShotsAreHeardWithinListenRangeForTwoSeconds) {
    LoadYard();
    auto& ai = Guard(180);  // not looking: hearing only
    Seconds(1.5f);
    struct Case {
        const char* what;
        bool silenced;
        float shotAgo;
        float distance;
        bool heard;
    };
    // The rows lie on both sides of each limit: 1.9 and 2.1 s around the two seconds, 20 and 31
    // around the guard's listenRange.
    for (const Case& c : std::vector<Case>{{"unsilenced, just now", false, 0.1f, 20, true},
                                           {"unsilenced, 1.9 s ago", false, 1.9f, 20, true},
                                           {"unsilenced, 2.1 s ago", false, 2.1f, 20, false},
                                           {"silenced", true, 0.1f, 20, false},
                                           {"out of listenRange", false, 0.1f, 31, false}}) {
        ai.heardPlayer = false;
        // Cleared for each row, so a target found below can only have been set by hearing this
        // shot.
        ai.target = nullptr;
        weapon->silenced = c.silenced;
        weapon->lastShotTime = Now() - c.shotAgo;
        player->transform().SetPosition({0, 1, c.distance});
        ai.CanSeeTarget();
        EXPECT_EQ(ai.heardPlayer, c.heard) << c.what;
        if (c.heard) {
            EXPECT_EQ(ai.target.get(), &player->transform()) << c.what;
        }
    }
}

TEST_F(PerceptionTest, ADryFireClickIsNotAShotAnyoneHears) {
    LoadYard();
    auto& ai = Guard(180);
    Seconds(1.5f);
    weapon->bulletsLeft = 0;
    weapon->ammo = 0;
    weapon->emptySound = std::make_shared<audio::AudioClip>("click", 100, std::vector<float>(10, 0.0f));
    // Hearing goes by this time stamp, so a click that left it changed would give the player away.
    float before = weapon->lastShotTime;
    EXPECT_FALSE(weapon->Fire());
    EXPECT_EQ(weapon->lastShotTime, before);
    ai.CanSeeTarget();
    EXPECT_FALSE(ai.heardPlayer);
}

TEST_F(PerceptionTest, AHitWidensTheSightRangeSixFoldForSixSeconds) {
    LoadYard();
    auto& ai = AddEnemy("Guard", {0, 0.9f, 0}, [](enemies::AI& a) {
        a.attackRange = 3;
        a.tauntSnds.clear();
    });
    Seconds(1.5f);
    EXPECT_FLOAT_EQ(ai.attackRangeAmt, 3);
    ai.attackedTime = Now();
    // Nothing calls the brain here: its own steps have to notice the hit within 0.7 s and raise
    // the range to 3 * 6 = 18.
    Seconds(0.7f);
    EXPECT_FLOAT_EQ(ai.attackRangeAmt, 18);
    // 0.7 + 6 = 6.7 s after the hit, so the wide range has run out.
    Seconds(6);
    EXPECT_FLOAT_EQ(ai.attackRangeAmt, 3);
}

}  // namespace enemytest
