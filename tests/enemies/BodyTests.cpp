// Turning, speed, model yaw and footsteps.
#include "EnemyTestScene.h"

namespace enemytest {

using BodyTest = EnemyFixture;

TEST_F(BodyTest, ATurnEndsAtOnceOnAnAimPointOnTheXOrZLine) {
    LoadYard();
    auto& ai = AddEnemy(
        "T", {0, 0.9f, 0}, [](enemies::AI& a) { a.standWatch = true; }, 0);
    player->transform().SetPosition({29, 1, 29});
    // Each point shares its x or z with the enemy at the origin. No frame runs before the checks,
    // so the routine has to finish inside StartRoutine and leave the rotation exactly as it was.
    for (Vec3 p : {Vec3{0, 0.9f, 10}, Vec3{10, 0.9f, 0}}) {
        Quat before = ai.transform().rotation();
        ai.StartRoutine(ai.RotateTowards(p, 20, 2, false), "RotateTowards");
        EXPECT_FALSE(ai.turning);
        EXPECT_EQ(ai.transform().rotation(), before);
    }
    ai.StartRoutine(ai.RotateTowards({10, 0.9f, 10}, 20, 2, false), "RotateTowards");
    EXPECT_TRUE(ai.turning);
    // Seen from the origin, x 10 and z 10 make a yaw of 45 degrees; 2.1 s comes to 126 frames.
    Seconds(2.1f);
    EXPECT_FALSE(ai.turning);
    EXPECT_NEAR(ai.transform().eulerAngles().y, 45, 1);
}

TEST_F(BodyTest, SpeedAtWalkSpeedWalksAndAboveRuns) {
    LoadYard();
    auto& ai = AddEnemy("S", {0, 0.9f, 0}, [](enemies::AI& a) {
        a.walkSpeed = 2;
        a.walkStepTime = 0.7f;
        a.runStepTime = 0.4f;
        a.standWatch = true;
    });
    ai.agent->SetDestination({10, 0, 10});
    ai.SetSpeed(2);
    EXPECT_EQ(ai.AnimatorComponent->GetInteger("AnimState"), 1);
    EXPECT_FLOAT_EQ(ai.stepInterval, 0.7f);
    // A speed equal to walkSpeed still walks, so the smallest excess over 2 must already switch to
    // the run state and its step time.
    ai.SetSpeed(2.01f);
    EXPECT_EQ(ai.AnimatorComponent->GetInteger("AnimState"), 2);
    EXPECT_FLOAT_EQ(ai.stepInterval, 0.4f);
    ai.SetSpeed(0);
    EXPECT_EQ(ai.AnimatorComponent->GetInteger("AnimState"), 0);
    EXPECT_FLOAT_EQ(ai.stepInterval, -1);
}

TEST_F(BodyTest, TheModelYawTurnsAtMost180DegreesASecond) {
    LoadYard();
    GameObject* model = nullptr;
    auto& ai = AddEnemy("Y", {0, 0.9f, 0}, [&](enemies::AI& a) {
        model = &engine.CreateObject("Model", &a.transform());
        a.objectWithAnims = model->transform().ref();
        a.idleYaw = 0;
        a.movingYaw = 30;
        a.standWatch = true;
    });
    // A positive interval counts as moving, where SetSpeed(0) leaves -1, so the yaw heads for
    // movingYaw.
    ai.stepInterval = 1;
    Frames(5);  // 5/60 s: 15 degrees
    EXPECT_NEAR(ai.yawAmt, 15, 0.5f);
    // Ten frames would allow 30 degrees more but 15 are left, so the yaw must stop at its target
    // without overshoot.
    Frames(10);
    EXPECT_NEAR(ai.yawAmt, 30, 0.01f);
    EXPECT_NEAR(model->transform().localEulerAngles().y, 30, 0.1f);
}

}  // namespace enemytest
