// The bullet camera: launch, flight, arrival on the head, and the ways it must not strand the player.
#include "CombatTestScene.h"
#include "combat/BulletCamShot.h"
#include "combat/BulletDestroy.h"
#include "platform/fx/BulletFollowView.h"
#include "platform/physics/Collision.h"
#include "platform/render/Camera.h"

namespace combattest {
namespace {

// Fires a player's shot at an enemy head marked for a special attack and watches the bullet camera
// carry it. Build makes the attack point, the camera component, the bullet template and the enemy,
// so it must run before PlayerShot, which starts the sequence. The tests then let time pass or
// hand collisions to the bullet, and read the outcome from the mission's recorded calls, the
// enemy's health and the time scale. The trail test at the end needs none of this and uses the
// plain combat fixture.
struct BulletCamTest : CombatFixture {
    combat::BulletCamShot* cam = nullptr;
    GameObject* point = nullptr;
    GameObject* bullet = nullptr;
    Enemy enemy;

    // With physicalBullet the bullet has a collider, a body and a follow view, and can meet the
    // head by itself. Without it the head's collider is switched off as well, so contact happens
    // only when a test calls OnCollisionEnter.
    void Build(Vec3 attackPoint, bool physicalBullet) {
        point = &engine.CreateObject("AttackPoint");
        point->transform().SetPosition(attackPoint);
        cam = gameManager->AddComponent<combat::BulletCamShot>().get();
        cam->attackPoint = point->transform().ref();
        bullet = &engine.CreateTemplate("Bullet");
        bullet->AddComponent<combat::BulletDestroy>();
        if (physicalBullet) {
            bullet->AddComponent<SphereCollider>()->radius = 0.05f;
            auto rb = bullet->AddComponent<Rigidbody>();
            rb->useGravity = false;
            auto view = bullet->AddComponent<fx::BulletFollowView>();
            // The callback is bound by component and operation name, so these strings must change
            // together with what they name.
            view->onSequenceEnd.target = gameManager->ref();
            view->onSequenceEnd.component = "BulletCamShot";
            view->onSequenceEnd.op = "endBulletAction";
        }
        cam->bullet = bullet->ref();
        enemy = MakeEnemy("Boss", {0, 0, 0}, 100);
        enemy.head->specialAttack = true;
        // 20 x 10 = 200 against 100 hit points: the stored hit kills once it lands.
        enemy.head->damageMultiplier = 10;
        if (!physicalBullet) enemy.head->GetComponent<SphereCollider>()->SetEnabled(false);
        Frames(1);
    }
    // From the player and not an explosion: the combination that a special-attack head stores
    // instead of applying at once.
    void PlayerShot() { enemy.head->ApplyDamage(20, {0, 0, 1}, {0, 1.7f, -20}, point->transform().ref(), true, false); }
};

TEST_F(BulletCamTest, TheBulletFliesFiftyUnitsInTenSecondsOfGameTimeAndWaitsThereForAHead) {
    Build({0, 1.7f, -50}, false);
    // Full speed makes the seconds below equal game seconds; at the 0.5 seen in the next test the
    // same flight would take twice as long.
    cam->slowMotion = 1;
    PlayerShot();
    ASSERT_TRUE(cam->moving);
    // Comparing the whole list also proves that no head shot or kill has been reported yet.
    EXPECT_EQ(mission->calls, (std::vector<std::string>{"hideGUI"}));
    Seconds(9.9f);
    EXPECT_GT(Vec3::Distance(cam->bulletObj->transform().position(), enemy.head->transform().position()), 0.1f);
    Seconds(0.2f);
    EXPECT_LT(Vec3::Distance(cam->bulletObj->transform().position(), enemy.head->transform().position()), 1e-4f);
    Seconds(1);
    // No head touched it: it stays, nothing lands and the HUD stays hidden.
    EXPECT_TRUE(cam->moving);
    EXPECT_FLOAT_EQ(enemy.health->hitPoints, 100);
    EXPECT_EQ(mission->count("showGUI"), 0);
}

TEST_F(BulletCamTest, TheBulletReachingItsHeadKillsWithTheStoredHitAndBringsTheHudBack) {
    Build({0, 1.7f, -10}, true);
    PlayerShot();
    EXPECT_FLOAT_EQ(engine.time.timeScale(), 0.5f);                       // the flight runs in slow motion
    EXPECT_EQ(static_cast<int>(render::Camera::allCameras().size()), 0);  // the view comes with the first frame
    Frames(2);
    auto cams = render::Camera::allCameras();
    ASSERT_EQ(cams.size(), 1u);
    EXPECT_FLOAT_EQ(cams[0]->depth, 10);
    // While the scale stays at 0.5, six seconds here are three of game time; ten units at the
    // previous test's pace need two.
    Seconds(6);
    EXPECT_TRUE(log.Has(LogLevel::Info, "head"));
    EXPECT_TRUE(log.Has(LogLevel::Info, "kill shot"));
    EXPECT_TRUE(log.Has(LogLevel::Info, "headddd"));
    EXPECT_TRUE(enemy.health->dead);
    EXPECT_FALSE(cam->moving);
    EXPECT_FLOAT_EQ(engine.time.timeScale(), 1);
    EXPECT_EQ(mission->count("showGUI"), 1);
    EXPECT_TRUE(render::Camera::allCameras().empty());
}

TEST_F(BulletCamTest, ABulletThatCannotBeMadeLandsTheHitAtOnceAndShowsTheHud) {
    Build({0, 1.7f, -10}, false);
    // Cleared after Build, so the setup is complete and only the launch can fail.
    cam->bullet.reset();
    LogCapture quiet;
    PlayerShot();
    EXPECT_FALSE(cam->moving);
    EXPECT_LT(enemy.health->hitPoints, 100);
    // No frame runs after the shot, so all four calls come from within it, and the hit must land
    // between hiding and showing the HUD.
    EXPECT_EQ(mission->calls, (std::vector<std::string>{"hideGUI", "HeadShotFire", "targetKilled:Boss", "showGUI"}));
    EXPECT_TRUE(quiet.HasSubstring(LogLevel::Error, "no bullet could be made"));
}

TEST_F(BulletCamTest, ATargetGoneInFlightEndsTheSequence) {
    Build({0, 1.7f, -50}, false);
    PlayerShot();
    // A reference of its own, so the check below follows this bullet object whatever the camera
    // does with its field.
    Ref<GameObject> flying = cam->bulletObj;
    Seconds(1);
    enemy.root->SetActive(false);
    Frames(2);
    EXPECT_FALSE(cam->moving);
    EXPECT_FALSE(flying);
    EXPECT_EQ(mission->count("showGUI"), 1);
    EXPECT_FLOAT_EQ(engine.time.timeScale(), 1);
}

TEST_F(BulletCamTest, OnlyItsOwnTargetsHeadStopsTheBullet) {
    Build({0, 1.7f, -50}, false);
    PlayerShot();
    Enemy bystander = MakeEnemy("Bystander", {5, 0, 0});
    Frames(1);
    // This bullet has no collider, so the test passes it the collisions itself, first the
    // bystander's head and then the target's.
    auto destroy = cam->bulletObj->GetComponent<combat::BulletDestroy>();
    Collision c;
    c.gameObject = bystander.head->gameObject().ref();
    destroy->OnCollisionEnter(c);
    Frames(1);
    EXPECT_TRUE(cam->bulletObj);
    c.gameObject = enemy.head->gameObject().ref();
    destroy->OnCollisionEnter(c);
    Frames(2);
    EXPECT_FALSE(cam->bulletObj);
    EXPECT_TRUE(enemy.health->dead);
}

}  // namespace
}  // namespace combattest

namespace combattest {
namespace {

// The wake behind a flying bullet: the last metre or so of its path, clearing towards the tail,
// kept in a fixed ring however long the flight.
TEST_F(CombatFixture, ABulletsTrailShowsTheEndOfItsPathAndClearsTowardsTheTail) {
    GameObject& bullet = engine.CreateObject("Bullet");
    auto trail = bullet.AddComponent<combat::BulletTrail>();
    trail->length = 1;
    trail->tailOffset = 0;
    Frames(1);
    // At 0.05 a frame one metre covers 20 steps, so a limit of 24 points holds only if older ones
    // are dropped; keeping all 300 would fail.
    for (int i = 1; i <= 300; ++i) {
        bullet.transform().SetPosition({0, 0, 0.05f * static_cast<float>(i)});  // 15 m in all
        Frames(1);
    }
    EXPECT_LE(trail->pointCount(), 24);
    EXPECT_FLOAT_EQ(trail->point(0).z, 15);
    render::FxBatch batch;
    trail->CollectFx(batch);
    ASSERT_FALSE(batch.streaks.empty());
    // Starts above any normal alpha so that the first streak passes; after that the loop relies on
    // streaks being listed from the bullet backwards.
    float back = 0, alpha = 2;
    for (const auto& s : batch.streaks) {
        EXPECT_EQ(s.shape, render::FxShape::Wake);
        EXPECT_LT(s.color.a, alpha);  // fainter with each step back
        alpha = s.color.a;
        back = std::max(back, 15 - s.from.z);
    }
    // The farthest streak start must lie about one length behind the bullet, give or take a tenth.
    EXPECT_GE(back, 0.9f);
    EXPECT_LE(back, 1.1f);
}

}  // namespace
}  // namespace combattest
