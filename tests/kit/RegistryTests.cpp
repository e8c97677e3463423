// The closest-target search, as the enemy brains rely on it.
#include "KitTestScene.h"

using namespace kittest;

namespace {

// Checks which target NpcRegistry::FindClosestTarget gives a brain standing at the origin. Each
// table row places the player and some NPCs along x, lets a frame pass so the brains register,
// runs one search with range 30 and reads the result from the searching brain. The two tests after
// the table cover registry entries that are inactive or destroyed, and a search that finds
// nothing.
enum class Stance { Stand, Crouch, Prone };
struct Other {
    int faction;
    float x;  // position along x; the caller stands at the origin
};
struct Case {
    const char* what;
    // The searching NPC's faction decides who counts as an enemy. Faction 1 fights 2 and 3 but not
    // the player, faction 2 fights the player as well as 1 and 3, and a number such as 7 fights
    // only the player.
    int faction;
    // Puts the player first whatever the distance: at 100 with a range of 30, and even with an
    // enemy NPC at 5.
    bool hunter;
    // Lifts the cut that crouching makes in the player's range, so a crouching player at 25 is
    // found although 12 would be the limit.
    bool heard;
    Stance stance;
    float playerX;
    std::vector<Other> others;
    // The index into others counts from zero. With {1, 3}, {3, 8}, {2, 6} and a searcher of
    // faction 1, the NPC at 3 is a friend and 6 is nearer than 8, so the answer is 2.
    int expected;  // -1 the player, -2 nothing, n the n-th other NPC
};

class ClosestTarget : public KitFixture, public ::testing::WithParamInterface<Case> {};

TEST_P(ClosestTarget, PicksAsTheTableSays) {
    const Case& c = GetParam();
    BuildBasics();
    // Standing is the state with both flags false, so it needs no line of its own.
    Walker().crouched = c.stance == Stance::Crouch;
    Walker().prone = c.stance == Stance::Prone;
    player->transform().SetPosition({c.playerX, 0, 0});
    TestBrain& me = AddNpc("Me", {0, 0, 0}, c.faction);
    me.huntPlayer = c.hunter;
    me.heardPlayer = c.heard;
    std::vector<TestBrain*> others;
    for (std::size_t i = 0; i < c.others.size(); ++i) {
        TestBrain& o = AddNpc("Other" + std::to_string(i), {c.others[i].x, 0, 0}, c.others[i].faction);
        // Gives each NPC a different height, 0.5, 1.5, 2.5, so a height copied from the wrong one
        // shows up.
        o.eyeHeight = 0.5f + static_cast<float>(i);
        others.push_back(&o);
    }
    Frames(1);  // every brain registers at start
    // The extra one is the searching NPC, which is in the registry too.
    ASSERT_EQ(Registry().Count(), static_cast<int>(c.others.size()) + 1);

    // Both limits are strict: an NPC at exactly 30 is out of range, and a later NPC must be nearer
    // than the best so far to replace it. The player also loses a tie with an NPC.
    Registry().FindClosestTarget(me.gameObject(), me, {0, 0, 0}, 30, c.faction);

    // The brain starts without a target, so finding nothing leaves both references empty.
    if (c.expected == -2) {
        EXPECT_FALSE(me.target) << c.what;
        EXPECT_FALSE(me.TargetAIComponent) << c.what;
    } else if (c.expected == -1) {
        EXPECT_EQ(me.target.get(), &player->transform()) << c.what;
        EXPECT_FALSE(me.TargetAIComponent) << c.what;
        EXPECT_FLOAT_EQ(me.targetEyeHeight, Walker().capsuleHeight() * 0.25f) << c.what;
    } else {
        TestBrain& o = *others[c.expected];
        EXPECT_EQ(me.target.get(), &o.transform()) << c.what;
        EXPECT_EQ(me.TargetAIComponent.get(), static_cast<kit::NpcBrain*>(&o)) << c.what;
        EXPECT_FLOAT_EQ(me.targetEyeHeight, o.eyeHeight) << c.what;
        // The remembered point is at eye level, not at the feet: an NPC at x = 5 with index 0
        // gives (5, 0.5, 0).
        EXPECT_EQ(me.lastVisibleTargetPosition, o.transform().position() + Vec3::up() * o.eyeHeight) << c.what;
    }
}

// R = 30 and sneakRangeMod 0.4: crouching cuts the player range to 12, prone to 9.
INSTANTIATE_TEST_SUITE_P(
    Table, ClosestTarget,
    ::testing::Values(
        Case{"faction 2 alone with the player", 2, false, false, Stance::Stand, 10, {}, -1},
        Case{"faction 2: nearer faction-1 NPC wins", 2, false, false, Stance::Stand, 10, {{1, 5}}, 0},
        Case{"faction 2: nearer player wins", 2, false, false, Stance::Stand, 5, {{1, 10}}, -1},
        Case{"faction 2: player at the same distance loses", 2, false, false, Stance::Stand, 5, {{3, 5}}, 0},
        Case{"faction 2 ignores faction 2", 2, false, false, Stance::Stand, 40, {{2, 5}}, -2},
        Case{"faction 1 never picks the player", 1, false, false, Stance::Stand, 2, {}, -2},
        Case{"faction 1 fights faction 2 and 3", 1, false, false, Stance::Stand, 2, {{1, 3}, {3, 8}, {2, 6}}, 2},
        Case{"faction 3 fights faction 1 and 2", 3, false, false, Stance::Stand, 40, {{3, 2}, {2, 7}, {1, 4}}, 2},
        Case{"faction 3 ignores faction 3", 3, false, false, Stance::Stand, 40, {{3, 2}}, -2},
        Case{"other factions fight only the player", 7, false, false, Stance::Stand, 20, {{1, 2}, {2, 3}, {3, 4}}, -1},
        Case{"other factions: player out of range", 7, false, false, Stance::Stand, 31, {{1, 2}}, -2},
        Case{"NPC beyond the range", 2, false, false, Stance::Stand, 40, {{1, 30}}, -2},
        Case{"crouching player at 15 is not noticed", 2, false, false, Stance::Crouch, 15, {}, -2},
        Case{"crouching player at 11 is", 2, false, false, Stance::Crouch, 11, {}, -1},
        Case{"prone player at 10 is not noticed", 2, false, false, Stance::Prone, 10, {}, -2},
        Case{"prone player at 8.5 is", 2, false, false, Stance::Prone, 8.5f, {}, -1},
        Case{"a heard player is noticed crouching", 2, false, true, Stance::Crouch, 25, {}, -1},
        Case{"crouching behind a farther NPC: the NPC", 2, false, false, Stance::Crouch, 15, {{1, 20}}, 0},
        Case{"a hunter takes the player over a nearer NPC", 2, true, false, Stance::Stand, 25, {{1, 5}}, -1},
        Case{"a hunter takes the player out of range", 2, true, false, Stance::Prone, 100, {}, -1},
        Case{"equal distances keep the earlier NPC", 1, false, false, Stance::Stand, 50, {{2, 5}, {3, -5}}, 0},
        Case{"a strictly nearer later NPC wins", 1, false, false, Stance::Stand, 50, {{2, 5}, {3, -4.9f}}, 1}));

TEST_F(KitFixture, RegistrySkipsInactiveAndForgetsDestroyedNpcs) {
    BuildBasics();
    // Beyond the range of 30, so the outcome depends on the NPCs alone.
    player->transform().SetPosition({100, 0, 0});
    TestBrain& me = AddNpc("Me", {0, 0, 0}, 1);
    TestBrain& hidden = AddNpc("Hidden", {2, 0, 0}, 2);
    TestBrain& gone = AddNpc("Gone", {3, 0, 0}, 2);
    TestBrain& far = AddNpc("Far", {9, 0, 0}, 2);
    Frames(1);
    ASSERT_EQ(Registry().Count(), 4);
    // The nearest enemy, at 2, is passed over while inactive but stays registered. The next, at 3,
    // is destroyed, which leaves the one at 9.
    hidden.gameObject().SetActive(false);
    engine.Destroy(gone.gameObject());  // a failed spawn chance: the object goes at once
    // Runs before another frame passes, so the search itself has to cope with an NPC destroyed a
    // moment ago.
    Registry().FindClosestTarget(me.gameObject(), me, {0, 0, 0}, 30, 1);
    EXPECT_EQ(me.target.get(), &far.transform());
    // The caller, the hidden NPC and the far one remain. The count must stay the same after the
    // next frame, so the destroyed NPC is taken off only once.
    EXPECT_EQ(Registry().Count(), 3);
    Frames(1);
    EXPECT_EQ(Registry().Count(), 3);
}

TEST_F(KitFixture, NothingQualifiesLeavesTheTargetAlone) {
    BuildBasics();
    player->transform().SetPosition({100, 0, 0});
    TestBrain& me = AddNpc("Me", {0, 0, 0}, 2);
    // An enemy by faction, but at 50 it is outside the range of 30, as is the player at 100.
    TestBrain& old = AddNpc("Old", {50, 0, 0}, 1);
    Frames(1);
    me.target = old.transform().ref();
    // A value set by hand, so that any write by the search would show.
    me.targetEyeHeight = 0.7f;
    Registry().FindClosestTarget(me.gameObject(), me, {0, 0, 0}, 30, 2);
    // A search without a result does not clear the old target, so a caller cannot take a set
    // target as proof that this search found one.
    EXPECT_EQ(me.target.get(), &old.transform());
    EXPECT_FLOAT_EQ(me.targetEyeHeight, 0.7f);
}

}  // namespace
