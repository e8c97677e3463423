// Body-part damage, the shot message and the one owner of slow motion.
#include "CombatTestScene.h"
#include "combat/AchievementUI.h"
#include "combat/BulletCamShot.h"
#include "platform/kit/SlowMotion.h"
#include "platform/ui/Text.h"

namespace combattest {
namespace {

using combat::BodyPart;
using combat::LocationDamage;

// Sets up one player 20 units in front of one enemy, with the enemy's brain wired to the player's
// weapons. Each test then calls `Hit` on a body part and reads the result from the enemy's health,
// the mission's call list, the log or the time scale.
struct BodyPartTest : CombatFixture {
    Enemy enemy;
    void SetUp() override {
        // The player has to come before the enemy's wiring: `weapons` is null until `MakePlayer`
        // has run, and `MakeEnemy` does not set `PlayerWeaponsComponent` itself.
        MakePlayer({0, 0, -20});
        enemy = MakeEnemy("Guard 1", {0, 0, 0});
        enemy.brain->PlayerWeaponsComponent = weapons->ref<kit::WeaponInventory>();
        Frames(1);
    }
    // The attacker passed on is the player's transform even when `isPlayer` is false, so the two
    // flags alone tell the kinds of attack apart. The default `from` lies about 20 units from the
    // enemy, too far for a kill moment; a test that wants one must pass a closer point.
    void Hit(LocationDamage& part, float damage, bool isPlayer, bool isExplosion, Vec3 from = {0, 1.5f, -20}) {
        part.ApplyDamage(damage, {0, 0, 1}, from, player->transform().ref(), isPlayer, isExplosion);
    }
};

TEST_F(BodyPartTest, ThePlayersShotIsScaledByThePartAndOtherAttackersAreNot) {
    struct Case {
        bool isPlayer, isExplosion;
        float taken;
    };
    for (Case c : {Case{true, false, 100}, Case{false, false, 40}, Case{false, true, 40}}) {
        enemy.health->hitPoints = 500;
        enemy.torso->damageMultiplier = 2.5f;
        Hit(*enemy.torso, 40, c.isPlayer, c.isExplosion);
        EXPECT_FLOAT_EQ(500 - enemy.health->hitPoints, c.taken)
            << "player " << c.isPlayer << " explosion " << c.isExplosion;
    }
}

TEST_F(BodyPartTest, AnExplosionOnTheHeadShowsTheBannerButIsNotReportedNorAKillMoment) {
    GameObject& stats = engine.CreateObject("Stats");
    auto ui = stats.AddComponent<combat::AchievementUI>();
    GameObject& text = engine.CreateObject("BodyShotText");
    ui->bodyShotText = text.AddComponent<ui::Text>();
    enemy.root->AddComponent<combat::Manager>()->gameManager = stats.ref();
    auto clip = Clip("headshot");
    enemy.head->headShot = clip;
    enemy.head->sloMoKillChance = 1;
    Hit(*enemy.head, 500, false, true, {0, 1.7f, -1});  // lethal and close
    EXPECT_EQ(mission->count("HeadShotFire"), 1);
    EXPECT_EQ(Playing(clip), 1);  // the headshot sound, no kill sound
    EXPECT_FALSE(enemy.head->GetComponent<SphereCollider>()->isEnabled());
    EXPECT_FALSE(log.Has(LogLevel::Info, "HEAD SHOT OCCURED"));
    EXPECT_FALSE(enemy.head->headShotDone());
    EXPECT_FLOAT_EQ(engine.time.timeScale(), 1);

    // The player's head shot is reported and starts the banner twice in the frame.
    Enemy other = MakeEnemy("Guard 2", {3, 0, 0});
    other.root->AddComponent<combat::Manager>()->gameManager = stats.ref();
    Frames(1);
    Hit(*other.head, 10, true, false);
    EXPECT_TRUE(log.Has(LogLevel::Info, "HEAD SHOT OCCURED"));
    EXPECT_EQ(mission->count("HeadShotFire"), 3);
    EXPECT_EQ(ui->bodyShotText->text, "HeadShot");

    // With the mission's banner the head hit is told once, by the banner.
    ui->headShotBanner = true;
    ui->bodyShotText->text.clear();
    Enemy third = MakeEnemy("Guard 3", {-3, 0, 0});
    third.root->AddComponent<combat::Manager>()->gameManager = stats.ref();
    Frames(1);
    Hit(*third.head, 10, true, false);
    Frames(90);
    EXPECT_EQ(mission->count("HeadShotFire"), 5);
    EXPECT_EQ(ui->bodyShotText->text, "");
}

TEST_F(BodyPartTest, TheKillMomentNeedsAKillFromCloserThanFifteenUnits) {
    // The limit is strict: 14.9 counts and exactly 15 does not. Damage of 200 against 100 hit
    // points makes both hits kills, so distance is the only difference.
    for (float distance : {14.9f, 15.0f}) {
        Enemy e = MakeEnemy("Target", {0, 0, 50});
        e.brain->PlayerWeaponsComponent = weapons->ref<kit::WeaponInventory>();
        Frames(1);
        auto clip = Clip("kill");
        e.torso->headShot = clip;
        // The shot's origin is worked out from the part's world position, not the enemy's root.
        // The torso sits 1.1 above the root, and measuring from the root would make the real
        // distance differ from the one tested.
        Vec3 part = e.torso->transform().position();
        Hit(*e.torso, 200, true, false, part - Vec3{0, 0, distance});
        EXPECT_EQ(e.torso->killMoments, distance < 15 ? 1 : 0) << distance;
        EXPECT_EQ(e.torso->headShotDone(), distance < 15) << distance;
    }
}

TEST_F(BodyPartTest, SlowMotionChanceZeroNeverAndOneAlwaysSlowsTheKill) {
    kit::PlayerController& pc = *player->GetComponent<kit::PlayerController>();
    for (float chance : {0.0f, 1.0f}) {
        // Slow motion is kept behind static functions rather than in this scene's objects, so each
        // pass clears it first and starts from a scale of 1.
        kit::SlowMotion::ClearAll();
        Enemy e = MakeEnemy("Target", {0, 0, 0});
        e.brain->PlayerWeaponsComponent = weapons->ref<kit::WeaponInventory>();
        Frames(1);
        e.torso->headShot = Clip("kill");
        e.torso->sloMoKillChance = chance;
        Hit(*e.torso, 200, true, false, {0, 1, -5});
        // The latch records the kill moment itself. Reading slow motion from it would be wrong,
        // since it is also set in the pass with chance 0.
        EXPECT_TRUE(e.torso->headShotDone());  // set whether or not slow motion started
        // A draw of exactly 0 is possible but not with this seed.
        EXPECT_FLOAT_EQ(engine.time.timeScale(), chance == 1 ? pc.bulletTimeScale : 1.0f) << chance;
    }
}

TEST_F(BodyPartTest, OneKillSoundPerPartUntilItIsEnabledAgain) {
    auto clip = Clip("kill", 5);
    enemy.torso->headShot = clip;
    enemy.head->headShot = clip;
    // With 10 hit points left the first hit of 50 already kills, so the second lands on a dead
    // enemy and must not count as another moment.
    enemy.health->hitPoints = 10;
    Hit(*enemy.torso, 50, true, false, {0, 1, -2});
    Hit(*enemy.torso, 50, true, false, {0, 1, -2});
    EXPECT_EQ(enemy.torso->killMoments, 1);
    Hit(*enemy.head, 50, true, false, {0, 1, -2});  // another part: its own state
    EXPECT_EQ(enemy.head->killMoments, 1);
    // The dead enemy's object was switched off; switching it on enables the parts again.
    enemy.root->SetActive(true);
    // The test does not refill the hit points, so what lets the count rise to 2 is the part being
    // enabled again, which releases its latch.
    Hit(*enemy.torso, 50, true, false, {0, 1, -2});
    EXPECT_EQ(enemy.torso->killMoments, 2);
}

// Follows the hit points through four hits: 100 - 20 = 80 for the NPC, 80 - 20 x 2.5 = 30 for the
// explosion, still 30 while the player's shot is stored, then 30 - 50 = -20 when `KillSHOT` lands
// it.
TEST_F(BodyPartTest, ASpecialAttackHitWaitsForTheKillShotWhichLandsItOnceAtFullSpeed) {
    GameObject& point = engine.CreateObject("AttackPoint");
    auto cam = gameManager->AddComponent<combat::BulletCamShot>();
    // The special attack needs a camera component with an attack point and a bullet to hand the
    // shot to, so both are set before the frame that precedes the first hit.
    cam->attackPoint = point.transform().ref();
    GameObject& bullet = engine.CreateTemplate("Bullet");
    cam->bullet = bullet.ref();
    Frames(1);
    enemy.head->specialAttack = true;
    enemy.head->damageMultiplier = 2.5f;
    Hit(*enemy.head, 20, false, false);  // an NPC's shot lands at once
    EXPECT_FLOAT_EQ(enemy.health->hitPoints, 80);
    Hit(*enemy.head, 20, true, true);  // so does an explosion (scaled: the player set it off)
    EXPECT_FLOAT_EQ(enemy.health->hitPoints, 30);
    // A direct player shot on a special-attack part is put aside: no damage yet, the HUD is hidden
    // and the brain is frozen once.
    Hit(*enemy.head, 20, true, false);
    EXPECT_FLOAT_EQ(enemy.health->hitPoints, 30);
    EXPECT_TRUE(enemy.head->hasDeferredHit());
    EXPECT_EQ(mission->count("hideGUI"), 1);
    EXPECT_EQ(enemy.brain->freezes, 1);
    // Stands in for the slow flight. No frame is run after the shot, so the bullet has not arrived
    // and the test calls `KillSHOT` itself; the scale must be back at 1 afterwards.
    engine.time.SetTimeScale(0.3f);
    enemy.head->KillSHOT();
    EXPECT_TRUE(log.Has(LogLevel::Info, "kill shot"));
    EXPECT_FLOAT_EQ(enemy.health->hitPoints, -20);  // 20 x 2.5
    EXPECT_TRUE(enemy.health->dead);
    EXPECT_FLOAT_EQ(engine.time.timeScale(), 1);
    // The enemy is revived with 100 hit points so that a stored hit landing a second time would
    // show as a loss of 50.
    enemy.root->SetActive(true);
    enemy.health->dead = false;
    enemy.health->hitPoints = 100;
    enemy.head->KillSHOT();  // nothing stored any more
    EXPECT_FLOAT_EQ(enemy.health->hitPoints, 100);
}

// What the effects are shown: every call with the hit it came with.
class RecordingEffects : public Component, public kit::ImpactEffectsHook {
    LS_COMPONENT(RecordingEffects)
public:
    std::vector<kit::Hit> onFlesh, onScenery;
    bool ImpactEffects(const kit::Hit& hit) override {
        onScenery.push_back(hit);
        return true;
    }
    void BulletMarks(const kit::Hit&) override {}
    void BulletTracers(Vec3, Vec3, float, float, bool) override {}
    void BodyPartImpact(const kit::Hit& hit) override { onFlesh.push_back(hit); }
};

// A shot of the player's gun makes one hit: the health takes the one its gun made (where it
// struck, the way it went, who fired with what), completed by the part it landed on (which part,
// its body and push, the amount scaled); the effects see the same point, weapon and collider; the
// banner and the slow motion follow from it alone (no reference to the player's weapons is set).
TEST_F(BodyPartTest, AHeadShotAndABodyShotCarryTheGunsHitThroughThePartToTheHealthAndTheEffects) {
    struct Case {
        const char* what;
        float x, height;
        BodyPart part;
        float multiplier;
        int banners;  // HeadShotFire calls: the head's own (no Manager here, so no report's)
        bool slowedKill;
    };
    const Case cases[] = {
        {"head", 5, 1.7f, BodyPart::Head, 2.5f, 1, true},  // 40 x 2.5: a kill from 10 m
        {"body", 10, 1.1f, BodyPart::Body, 1, 0, false},   // 40: not lethal
    };
    auto effects = player->GetComponent<kit::PlayerController>()->weaponObj->AddComponent<RecordingEffects>();
    auto pc = player->GetComponent<kit::PlayerController>();
    pc->mainCamera = gun->transform().ref();
    gun->damage = 40;
    for (const Case& c : cases) {
        kit::SlowMotion::ClearAll();
        effects->onFlesh.clear();
        Enemy e = MakeEnemy(std::string("Target ") + c.what, {c.x, 0, 0});
        LocationDamage& part = c.part == BodyPart::Head ? *e.head : *e.torso;
        part.damageMultiplier = c.multiplier;
        part.headShot = Clip("kill");
        part.sloMoKillChance = 1;
        player->transform().SetPosition({c.x, 0, -10});
        gun->transform().SetPosition({c.x, c.height, -10});
        int bannersBefore = mission->count("HeadShotFire");
        Seconds(0.5f);  // the weapon comes up
        ASSERT_TRUE(gun->Fire()) << c.what;
        ASSERT_EQ(gun->lastHits.size(), 1u) << c.what;
        ASSERT_TRUE(e.health->lastHit) << c.what;

        const kit::Hit& taken = *e.health->lastHit;
        EXPECT_EQ(taken.part, c.part) << c.what;
        EXPECT_FLOAT_EQ(taken.amount, 40 * c.multiplier) << c.what;
        EXPECT_EQ(taken.point, gun->lastHits[0].point) << c.what;
        EXPECT_NEAR(Vec3::Dot(taken.direction, {0, 0, 1}), 1, 1e-4f) << c.what;
        EXPECT_EQ(taken.sourcePosition, (Vec3{c.x, c.height, -10})) << c.what;
        EXPECT_EQ(taken.source.get(), &gun->transform()) << c.what;
        EXPECT_EQ(taken.weapon.get(), gun) << c.what;
        EXPECT_EQ(taken.collider.get(), part.GetComponent<Collider>().get()) << c.what;
        EXPECT_EQ(taken.body.get(), part.GetComponent<Rigidbody>().get()) << c.what;
        EXPECT_FLOAT_EQ(taken.push, part.damageForce) << c.what;
        EXPECT_TRUE(taken.flags.fromPlayer) << c.what;
        EXPECT_FALSE(taken.flags.explosion) << c.what;

        ASSERT_EQ(effects->onFlesh.size(), 1u) << c.what;
        EXPECT_TRUE(effects->onScenery.empty()) << c.what;
        EXPECT_EQ(effects->onFlesh[0].point, taken.point) << c.what;
        EXPECT_EQ(effects->onFlesh[0].weapon.get(), gun) << c.what;
        EXPECT_EQ(effects->onFlesh[0].collider.get(), taken.collider.get()) << c.what;

        EXPECT_EQ(mission->count("HeadShotFire") - bannersBefore, c.banners) << c.what;
        EXPECT_EQ(e.health->dead, c.slowedKill) << c.what;
        EXPECT_EQ(part.killMoments, c.slowedKill ? 1 : 0) << c.what;
        EXPECT_FLOAT_EQ(engine.time.timeScale(), c.slowedKill ? pc->bulletTimeScale : 1.0f) << c.what;
    }
}

TEST_F(BodyPartTest, APartWithoutItsBrainLogsAndLosesTheHit) {
    // The part finds the health through its brain, so with the reference gone there is nowhere to
    // send the damage. The hit is dropped with a log line and the health stays at 100.
    enemy.torso->AIComponent.reset();
    Hit(*enemy.torso, 40, true, false);
    EXPECT_TRUE(log.Has(LogLevel::Info,
                        "<color=red>LocationDamage:</color> NPC body part hit without reference to its main AI script "
                        "component, please set reference in inspector."));
    EXPECT_FLOAT_EQ(enemy.health->hitPoints, 100);
}

TEST_F(CombatFixture, TheShotMessageShowsFromOneToThreeSecondsAndHoldsWhilePaused) {
    GameObject& stats = engine.CreateObject("Stats");
    auto ui = stats.AddComponent<combat::AchievementUI>();
    GameObject& text = engine.CreateObject("BodyShotText");
    // The text object starts switched off, so finding it active later proves that the message
    // switched it on.
    text.SetActive(false);
    ui->bodyShotText = text.AddComponent<ui::Text>();
    Frames(1);
    // Part names are matched exactly, including case: "Head" is as unknown as "arm" or no name at
    // all, and each logs once.
    ui->shotAtBodyPart("Head");
    ui->shotAtBodyPart("arm");
    ui->shotAtBodyPart(std::nullopt);
    EXPECT_EQ(log.Count(LogLevel::Info, "No Body Part found"), 3);
    ui->shotAtBodyPart("head");
    // The wording is set at once, while the object becomes visible only after the delay, so text
    // and visibility are checked separately.
    EXPECT_EQ(ui->bodyShotText->text, "HeadShot");
    // Counted from the call, 0.9 s is before the one-second start and 1.1 s is after it. The
    // paused five seconds add nothing, so two more seconds reach 3.1 s, just past the end.
    Seconds(0.9f);
    EXPECT_FALSE(text.activeSelf());
    Seconds(0.2f);
    EXPECT_TRUE(text.activeSelf());
    engine.time.Pause();
    Seconds(5);
    EXPECT_TRUE(text.activeSelf());
    engine.time.Resume();
    Seconds(2);
    EXPECT_FALSE(text.activeSelf());
}

TEST_F(CombatFixture, OverlappingSlowMotionRequestsTakeTheLowestAndEndAtFullSpeed) {
    Frames(1);
    // Durations run in game time. The first half second at scale 0.5 uses 0.25 s of this request's
    // 2 s, so it outlasts the shorter one made next.
    kit::SlowMotion::Request(0.5f, 2);
    Seconds(0.5f);
    kit::SlowMotion::Request(0.35f, 0.5f);
    EXPECT_FLOAT_EQ(engine.time.timeScale(), 0.35f);
    Seconds(1.6f);  // 0.56 s of game time: the short request is over
    EXPECT_FLOAT_EQ(engine.time.timeScale(), 0.5f);
    engine.time.Pause();
    Seconds(10);  // the pause holds every deadline
    EXPECT_EQ(engine.time.timeScale(), 0);
    engine.time.Resume();
    // Resuming returns to the scale of the request still running, not to 1.
    EXPECT_FLOAT_EQ(engine.time.timeScale(), 0.5f);
    Seconds(4);
    EXPECT_FLOAT_EQ(engine.time.timeScale(), 1);
    EXPECT_EQ(kit::SlowMotion::ActiveCount(), 0);

    // The duration is long enough that only `ClearAll` can be what ends it.
    kit::SlowMotion::Request(0.2f, 100);
    kit::SlowMotion::ClearAll();
    EXPECT_FLOAT_EQ(engine.time.timeScale(), 1);
    EXPECT_EQ(kit::SlowMotion::ActiveCount(), 0);
}

}  // namespace
}  // namespace combattest
