// The walker on real ground: standing, stances, jumping and falling, walls, leaning.
#include "KitTestScene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsWorld.h"

using namespace kittest;

namespace {

// Drives the walker by hand over a flat floor and checks where its feet, capsule, camera height
// and lean point end up. SetUp installs physics before the scene is built, then gives the player a
// capsule and a lean point and leaves it 3 m up. Each test therefore starts with 90 idle steps to
// let it land. Step feeds inputs straight to the walker at 60 steps a second.
struct Ground : KitFixture {
    GameObject* lean = nullptr;
    void SetUp() override {
        physics::Install(engine);
        BuildBasics();
        GameObject& g = engine.CreateObject("Ground");
        // A box 1 m thick centred at -0.5 has its top at y = 0, so heights above the ground can be
        // read straight from y.
        g.transform().SetPosition({0, -0.5f, 0});
        g.AddComponent<BoxCollider>()->size = {100, 1, 100};
        auto cap = player->AddComponent<CapsuleCollider>();
        cap->center = {0, 1, 0};  // the object sits at the feet
        cap->height = 2;
        cap->radius = 0.4f;
        lean = &engine.CreateObject("LeanPoint", &player->transform());
        lean->transform().localPosition = {0, 1.8f, 0};
        auto& w = Walker();
        w.capsule = cap;
        w.leanObj = lean->ref();
        // Enabled only now that the capsule and the lean point are assigned.
        w.SetEnabled(true);
        player->transform().SetPosition({0, 3, 0});
        Frames(1);
    }
    void Step(int frames, float x, float y, bool sprint = false, bool jump = false, bool leanL = false,
              bool leanR = false) {
        for (int i = 0; i < frames; ++i) {
            // A jump is passed on the first step only, like a key press, while the other inputs
            // are held for the whole run.
            Walker().Step(1.0f / 60.0f, x, y, sprint, jump && i == 0, leanL, leanR);
            // Pushes the moved transforms into physics, so that the next step's queries meet the
            // new positions.
            physics::Physics::SyncTransforms();
        }
    }
};

TEST_F(Ground, FallsLandsAndStandsOnTheGroundWithTheFeetAtTheOrigin) {
    Step(90, 0, 0);
    EXPECT_TRUE(Walker().grounded);
    EXPECT_NEAR(player->transform().position().y, 0, 0.01f);
    EXPECT_NEAR(Walker().fallingDistance, 0, 1e-4f);  // reset once standing
}

TEST_F(Ground, AJumpRisesAndComesBackAndAFallIsMeasured) {
    Step(90, 0, 0);
    Step(1, 0, 0, false, true);
    EXPECT_TRUE(Walker().jumping);
    Step(10, 0, 0);
    EXPECT_GT(player->transform().position().y, 0.3f);
    Step(60, 0, 0);
    EXPECT_TRUE(Walker().grounded);
    EXPECT_FALSE(Walker().jumping);
    // From 4 m up, a fall of 2.5 m leaves the walker about 1.5 m above the ground, so it is still
    // in the air when checked. The limit of 1.25 is half the ideal distance.
    Walker().Teleport({0, 4, 0});
    Step(30, 0, 0);  // half a second at 20 m/s²: 2.5 m
    EXPECT_FALSE(Walker().grounded);
    EXPECT_GT(Walker().fallingDistance, 1.25f);
}

TEST_F(Ground, StancesChangeTheCapsuleAndCameraHeightButKeepTheFeet) {
    Step(90, 0, 0);
    auto& w = Walker();
    struct Row {
        const char* what;
        void (*change)(kit::PlayerWalker&);
        float height, cam;
    };
    // The rows run in order on one walker, each starting from the stance before it. Leaving prone
    // leads to standing, not back to the crouch of the first row.
    for (const Row& r : std::vector<Row>{{"crouch", [](kit::PlayerWalker& x) { x.Crouch(true); }, 1.2f, 0.45f},
                                         {"prone", [](kit::PlayerWalker& x) { x.Prone(true); }, 0.6f, 0.05f},
                                         {"stand", [](kit::PlayerWalker& x) { x.Prone(false); }, 2.0f, 0.9f}}) {
        r.change(w);
        Step(30, 0, 0);
        EXPECT_FLOAT_EQ(w.capsuleHeight(), r.height) << r.what;
        EXPECT_FLOAT_EQ(w.midPos, r.cam) << r.what;
        // The capsule's centre stays 1 above the object's origin, so its bottom is at y + 1 -
        // height / 2. Crouched at 1.2 that is y + 0.4, which means the object itself sinks to
        // about -0.4 while the capsule still touches the ground.
        EXPECT_NEAR(player->transform().position().y + 1 - r.height / 2, 0, 0.02f) << r.what;
    }
}

TEST_F(Ground, NoStandingUpUnderALowCeiling) {
    Step(90, 0, 0);
    Walker().Crouch(true);
    GameObject& roof = engine.CreateObject("Roof");
    // The underside is at 1.6 - 0.1 = 1.5 m: room for the crouched 1.2 m, not for the standing 2
    // m. The roof is added after crouching so that it never cuts into a standing capsule.
    roof.transform().SetPosition({0, 1.6f, 0});
    roof.AddComponent<BoxCollider>()->size = {4, 0.2f, 4};
    // These steps also sync the new roof into physics before standing up is tried.
    Step(2, 0, 0);
    Walker().Crouch(false);
    EXPECT_TRUE(Walker().crouched);
}

TEST_F(Ground, WalkingSprintingAndWalls) {
    Step(90, 0, 0);
    Step(60, 0, 1);  // one second forward at walking speed
    EXPECT_NEAR(player->transform().position().z, Walker().walkSpeed, 0.2f);
    EXPECT_TRUE(Walker().moving);
    float z = player->transform().position().z;
    Step(60, 0, 1, true);
    EXPECT_TRUE(Walker().sprintActive);
    EXPECT_NEAR(player->transform().position().z - z, Walker().sprintSpeed, 0.2f);
    GameObject& wall = engine.CreateObject("Wall");
    wall.transform().SetPosition({0, 1, player->transform().position().z + 2});
    wall.AddComponent<BoxCollider>()->size = {10, 4, 0.2f};
    Step(120, 0, 1);
    // The near face is 0.1 before the wall's centre and the capsule stops a radius short of that;
    // 0.05 is slack.
    EXPECT_LT(player->transform().position().z,
              wall.transform().position().z - 0.1f - Walker().capsuleRadius() + 0.05f);
}

TEST_F(Ground, LeaningMovesTheLeanPointAndNotWhileSprinting) {
    Step(90, 0, 0);
    Step(60, 0, 0, false, false, false, true);
    EXPECT_FLOAT_EQ(Walker().leanAmt, 1);
    EXPECT_FLOAT_EQ(lean->transform().localPosition.x, Walker().leanDistance);
    Step(60, 0, 0, false, false, true, false);
    EXPECT_FLOAT_EQ(Walker().leanAmt, -1);
    EXPECT_FLOAT_EQ(Walker().leanPos, -Walker().leanDistance);
    // The left lean is still held here, yet sprinting brings the lean back to 0.
    Step(60, 0, 1, true, false, true, false);
    EXPECT_FLOAT_EQ(Walker().leanAmt, 0);
}

}  // namespace
