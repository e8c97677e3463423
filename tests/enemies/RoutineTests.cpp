// The guard, patrol, attack and shot routines and the player's commands.
#include "EnemyTestScene.h"
#include "platform/kit/WaypointGroup.h"

namespace enemytest {

// Adds a waypoint path to the fixture. Path has to run before IndexOf, which reads `group`.
struct RoutineTest : EnemyFixture {
    kit::WaypointGroup* group = nullptr;
    kit::WaypointGroup& Path(std::vector<Vec3> points) {
        GameObject& g = engine.CreateObject("Path");
        for (std::size_t i = 0; i < points.size(); ++i) {
            GameObject& w = engine.CreateObject("W" + std::to_string(i), &g.transform());
            w.transform().SetPosition(points[i]);
        }
        group = g.AddComponent<kit::WaypointGroup>().get();
        // Collects the waypoints again now that the children and their positions are in place.
        group->Refresh();
        return *group;
    }
    // Compares by identity, so an empty reference or a foreign transform gives -1.
    int IndexOf(const Ref<Transform>& t) const {
        for (std::size_t i = 0; i < group->wayPoints.size(); ++i)
            if (group->wayPoints[i].get() == t.get()) return static_cast<int>(i);
        return -1;
    }
    // Moves the player to a corner, about 41 m from the yard's centre, to keep it out of tests
    // about walking.
    void Away() { player->transform().SetPosition({29, 1, 29}); }
};

TEST_F(RoutineTest, PickNextWaypointRunsBackAndForthAndAMissingOneLeadsToTheFirst) {
    LoadYard();
    Path({{0, 0, 0}, {2, 0, 0}, {4, 0, 0}, {6, 0, 0}});
    auto& ai = AddEnemy("P", {0, 0.9f, -5}, [&](enemies::AI& a) { a.standWatch = true; });
    ai.waypointGroup = group->ref<kit::WaypointGroup>();
    std::vector<int> seen;
    int n = 0;
    // No frame runs in this loop, so the brain cannot pick a waypoint in between and upset the
    // direction. From 0 the picks climb to 3, turn there, fall to 0 and turn again.
    for (int k = 0; k < 8; ++k) {
        n = IndexOf(ai.PickNextWaypoint(nullptr, n));
        seen.push_back(n);
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 2, 1, 0, 1, 2}));
    ai.countBackwards = true;
    // An index of -1 stands for a waypoint that is not in the group. The walk restarts at the
    // first one and counts forwards again.
    EXPECT_EQ(IndexOf(ai.PickNextWaypoint(nullptr, -1)), 0);
    EXPECT_FALSE(ai.countBackwards);
}

TEST_F(RoutineTest, APatrolWalksItsPathAndPatrolOnceEndsGuardingTheLastWaypoint) {
    LoadYard();
    Away();
    Path({{-6, 0, 0}, {0, 0, 0}, {6, 0, 0}});
    // The path is set in the setup function because the first waypoint is already chosen while the
    // enemy wakes; it is checked below before any frame.
    auto& ai = AddEnemy("P", {-6, 0.9f, -6}, [&](enemies::AI& a) {
        a.waypointGroup = group->ref<kit::WaypointGroup>();
        a.patrolOnce = true;
        a.walkSpeed = 3;
        a.attackRange = 2;
    });
    EXPECT_EQ(IndexOf(ai.curWayPoint), 0);
    // The way is 6 m to the first waypoint and 12 m along the path, about 6 s at speed 3, so 12 s
    // leave ample time for turns and stops.
    Seconds(12);
    EXPECT_EQ(IndexOf(ai.curWayPoint), 2);
    Vec3 end = group->wayPoints[2]->position();
    // The distance includes the 0.9 m by which the pivot stands above the waypoint.
    EXPECT_LT(Vec3::Distance(ai.transform().position(), end), 2.6f);
    // Guarding the last waypoint: it stays there.
    EXPECT_EQ(ai.startPosition, end);
    Seconds(3);
    EXPECT_LT(Vec3::Distance(ai.transform().position(), end), 2.6f);
}

TEST_F(RoutineTest, AGuardSeesThePlayerInTheOpenAndShootsOneShotAtATime) {
    LoadYard();
    auto& ai = AddEnemy("G", {0, 0.9f, 0}, [](enemies::AI& a) { a.shootRange = 25; });
    auto& attack = *ai.GetComponent<kit::NpcAttack>();
    int shotsAt = -1;
    float firstShot = -1;
    bool overlapped = false;
    // Steps single frames so that two shots in the same frame would show as a jump of more than
    // one in shotsFired.
    for (int f = 0; f < 60 * 6; ++f) {
        Frames(1);
        if (attack.shotsFired > 0 && firstShot < 0) firstShot = Now();
        if (shotsAt >= 0 && attack.shotsFired > shotsAt + 1) overlapped = true;
        shotsAt = attack.shotsFired;
    }
    ASSERT_GT(attack.shotsFired, 1);
    EXPECT_FALSE(overlapped);
    // Blind for a second, then at most a 0.3 s step and the 0.35 s aim before the first shot.
    EXPECT_GT(firstShot, 1.3f);
    EXPECT_LT(firstShot, 2.2f);
    // Each shot paces the next by 0.35 + [0.35, 1.1] s at least.
    EXPECT_LE(attack.shotsFired, static_cast<int>((6 - 1.3f) / 0.7f) + 1);
}

// A shot heard from beyond the sight range: the guard goes to look where it came from, and its
// "heard" flag stays set while it searches (it used to drop the hunt at once and hear again every
// 0.3 s), until the search times out.
TEST_F(RoutineTest, AShotHeardBeyondSightRangeIsSearchedWithTheFlagHeld) {
    LoadYard();
    auto& ai = AddEnemy("G", {0, 0.9f, 0}, [](enemies::AI& a) {
        a.attackRange = 12;
        a.listenRange = 30;
        a.standWatch = true;
    });
    Seconds(1.5f);
    player->transform().SetPosition(ai.transform().position() + Vec3{0, 0.1f, 24});
    Frames(1);
    weapon->lastShotTime = Now();
    Seconds(0.5f);
    ASSERT_TRUE(ai.heardPlayer);
    bool dropped = false;
    for (int f = 0; f < 60 * 4; ++f) {
        Frames(1);
        if (!ai.heardPlayer) dropped = true;
    }
    EXPECT_FALSE(dropped);
    EXPECT_LT(Vec3::Distance(ai.transform().position(), player->transform().position()), 20.0f);  // it came to look
    player->transform().SetPosition(ai.transform().position() + Vec3{0, 0.1f, -200});  // gone far out of sight
    Seconds(8);
    EXPECT_FALSE(ai.heardPlayer);  // the search timed out
}

// Shot at from behind, an NPC shows it: it turns to where the shot came from, and once it has the
// player as its target it carries the alert mark over its head; a calm one carries none.
TEST_F(RoutineTest, AnNpcShotAtTurnsToTheShotAndShowsItIsAlerted) {
    LoadYard();
    auto& ai = AddEnemy(
        "G", {0, 0.9f, 0}, [](enemies::AI& a) { a.standWatch = true; }, 180);
    Seconds(1.5f);
    player->transform().SetPosition(ai.transform().position() + Vec3{4, 0.1f, 20});  // behind him
    Seconds(1);
    EXPECT_FALSE(ai.alerted);
    EXPECT_FALSE(ai.transform().Find("AlertCue"));
    weapon->lastShotTime = Now();
    ai.GetComponent<kit::CharacterHealth>()->TakeHit({.amount = 10,
                                                      .direction = {0, 0, -1},
                                                      .sourcePosition = player->transform().position(),
                                                      .source = player->transform().ref(),
                                                      .flags = {.fromPlayer = true}});
    Seconds(2);
    Vec3 toPlayer = player->transform().position() - ai.transform().position();
    toPlayer.y = 0;
    EXPECT_GT(Vec3::Dot(ai.transform().forward(), toPlayer.normalized()), 0.9f);
    EXPECT_TRUE(ai.alerted);
    engine::Transform* cue = ai.transform().Find("AlertCue");
    ASSERT_TRUE(cue);
    EXPECT_TRUE(cue->gameObject().activeInHierarchy());
    EXPECT_GT(cue->position().y, ai.transform().position().y + 1);
    // Dead (and left lying, with no body to swap in), he shows it no longer.
    ai.GetComponent<kit::CharacterHealth>()->TakeHit({.amount = 500,
                                                      .direction = {0, 0, -1},
                                                      .sourcePosition = player->transform().position(),
                                                      .source = player->transform().ref(),
                                                      .flags = {.fromPlayer = true}});
    Seconds(0.5f);
    ASSERT_TRUE(ai.GetComponent<kit::CharacterHealth>()->dead);
    EXPECT_FALSE(cue->gameObject().activeInHierarchy());
}

TEST_F(RoutineTest, ATargetExactlyAtShootRangeIsNeitherChasedNorShot) {
    LoadYard();
    auto& ai = AddEnemy("G", {0, 0.9f, 0}, [](enemies::AI& a) { a.shootRange = 20; });
    // Lets the agent settle on the mesh before its position is used for the exact distance.
    Frames(2);
    // Placed relative to the enemy so that the height is equal too. With the player at y = 1 the
    // distance would come out slightly above 20 and count as out of range.
    player->transform().SetPosition(ai.transform().position() + Vec3{0, 0, 20});
    Seconds(4);
    EXPECT_EQ(ai.GetComponent<kit::NpcAttack>()->shotsFired, 0);
    EXPECT_NEAR(ai.transform().position().z, 0, 0.3f);
    EXPECT_TRUE(ai.target);
}

TEST_F(RoutineTest, AHunterRunsAtThePlayerAndNeverGivesUp) {
    LoadYard();
    auto& ai = AddEnemy("H", {0, 0.9f, -20}, [](enemies::AI& a) {
        a.huntPlayer = true;
        a.shootRange = 5;
        a.factionNum = 3;
    });
    // Both values are checked before any frame. Waking as a hunter replaces the faction 3 given
    // above and widens the sight range far beyond the yard.
    EXPECT_EQ(ai.factionNum, 2);
    EXPECT_FLOAT_EQ(ai.attackRange, 2048);
    // Hide the player behind nothing but distance and let the target vanish for a step.
    Seconds(2);
    // A hunter has to find its target again by itself, although the distance was 40 m at the
    // start.
    ai.target = nullptr;
    Seconds(8);
    EXPECT_EQ(ai.target.get(), &player->transform());
    EXPECT_LT(Vec3::Distance(ai.transform().position(), player->transform().position()), 8);
}

TEST_F(RoutineTest, AGuardOrderedToAPositionRunsThereAndGuardsIt) {
    LoadYard();
    Away();
    auto& ai = AddEnemy("G", {0, 0.9f, 0}, [](enemies::AI& a) { a.attackRange = 2; });
    Seconds(1);
    ai.GoToPosition({10, 0.9f, 0}, true);
    // The order sets this at once, so a turn still in progress gives way to the run.
    EXPECT_TRUE(ai.cancelRotate);
    Seconds(6);
    EXPECT_LT(Vec3::Distance(ai.transform().position(), {10, 0.9f, 0}), 2.6f);
    // The second wait checks that the guard stays at the new place instead of walking back to
    // where it spawned.
    Vec3 at = ai.transform().position();
    Seconds(2);
    EXPECT_LT(Vec3::Distance(ai.transform().position(), at), 0.3f);
}

TEST_F(RoutineTest, TheUseCommandTogglesFollowingAndTellsAJokeAfter34QuickUses) {
    LoadYard();
    auto clip = std::make_shared<audio::AudioClip>("joke", 100, std::vector<float>(100, 0.0f));
    auto& ai = AddEnemy("F", {0, 0.9f, 10}, [&](enemies::AI& a) {
        a.factionNum = 1;
        a.followOnUse = true;
        a.jokeFx = clip;
    });
    Seconds(1);
    ai.CommandNPC();
    EXPECT_TRUE(ai.followPlayer);
    Seconds(0.4f);
    ai.CommandNPC();  // within 0.5 s: no toggle, counts towards the joke
    EXPECT_TRUE(ai.followPlayer);
    // The last use is 0.7 s old by now, past the half second, so the next one toggles again.
    Seconds(0.7f);
    ai.CommandNPC();
    EXPECT_FALSE(ai.followPlayer);

    // 34 uses in a row, each within half a second of the last, end in a joke.
    Seconds(1);
    // The quick second use above was already counted, so the count is reset to make exactly 34
    // uses the limit.
    ai.jokeCount = 0;
    float before = ai.jokePlaying;
    for (int i = 0; i < 34; ++i) {
        ai.CommandNPC();
        Seconds(0.1f);
        // The first 33 uses must leave jokePlaying alone. Only the last one raises it, and the
        // count then returns to 0 for the next series.
        if (i < 33) {
            EXPECT_EQ(ai.jokePlaying, before) << i;
        }
    }
    EXPECT_GT(ai.jokePlaying, before);
    EXPECT_EQ(ai.jokeCount, 0);
}

TEST_F(RoutineTest, SpawningAgainClearsAnUnfinishedShotAndTurn) {
    LoadYard();
    auto& ai = AddEnemy("G", {0, 0.9f, 0});
    // Sets the flags as an interrupted shot and turn would leave them. Spawning again has to reset
    // them, because those routines will not get to do it.
    ai.attackFinished = false;
    ai.turning = true;
    ai.cancelRotate = true;
    ai.SpawnNPC();
    EXPECT_TRUE(ai.attackFinished);
    EXPECT_FALSE(ai.turning);
    EXPECT_FALSE(ai.cancelRotate);
}

TEST_F(RoutineTest, AShotWithoutAnNpcAttackStillFinishes) {
    LoadYard();
    auto& ai = AddEnemy("G", {0, 0.9f, 0});
    // Removed after waking, so the lookup made at spawn does not fill it in again.
    ai.NPCAttackComponent = nullptr;
    LogCapture log;
    ai.StartRoutine(ai.Shoot(), "Shoot");
    // Shoot lowers the flag within StartRoutine, before its first wait. It has to raise it again
    // even though there is nothing to fire with.
    EXPECT_FALSE(ai.attackFinished);
    Seconds(2);
    EXPECT_TRUE(ai.attackFinished);
    EXPECT_TRUE(log.HasSubstring(LogLevel::Error, "has no NpcAttack"));
}

TEST_F(RoutineTest, NoNavigationMeshLeavesTheNpcInactiveWithTheLogLine) {
    LoadYard();
    LogCapture log;
    // The yard ends at 30 m from the centre, so there is no mesh anywhere near this position.
    auto& ai = AddEnemy("Off", {200, 0.9f, 200});
    Frames(2);
    EXPECT_TRUE(log.Has(LogLevel::Info,
                        "<color=red>NPC can't find Navmesh:</color> Please bake Navmesh for this scene or reposition "
                        "NPC closer to navmesh."));
    // Well past the blind first second, a missing target shows that the brain never started
    // looking.
    Seconds(2);
    EXPECT_FALSE(ai.target);
}

TEST_F(RoutineTest, ABulletCamFreezeHoldsATargetUntilReleased) {
    LoadYard();
    Away();
    Path({{-6, 0, 0}, {6, 0, 0}});
    auto& ai = AddEnemy("P", {-6, 0.9f, -1}, [&](enemies::AI& a) {
        a.waypointGroup = group->ref<kit::WaypointGroup>();
        a.walkSpeed = 3;
        a.attackRange = 2;
    });
    Seconds(1);
    ai.FreezeForBulletCam();
    // Taken right after the freeze, with no frame in between. It serves as the reference both for
    // standing still and for moving on.
    Vec3 at = ai.transform().position();
    EXPECT_FALSE(ai.AnimatorComponent->isEnabled());
    EXPECT_FALSE(ai.agent->isEnabled());
    Seconds(3);
    EXPECT_LT(Vec3::Distance(ai.transform().position(), at), 0.01f);
    ai.ReleaseFromBulletCam();
    EXPECT_TRUE(ai.agent->isEnabled());
    // At speed 3 the patrol could cover up to 9 m. More than 1 m is enough to show that it
    // resumed.
    Seconds(3);
    EXPECT_GT(Vec3::Distance(ai.transform().position(), at), 1.0f);
}

}  // namespace enemytest
