// Props and pick-ups.
#include "CombatTestScene.h"
#include "combat/BillBoard.h"
#include "combat/CameraControl.h"
#include "combat/DisableObjectC.h"
#include "combat/EnableDisableObjects.h"
#include "combat/FreeItemPickUp.h"
#include "combat/RotateAround.h"

namespace combattest {
namespace {

// Builds the scene these tests share: a player, and a camera tagged MainCamera whose CameraControl
// refers to that player. One frame is run before the test body, which then adds its own props,
// steps frames by hand and reads back object state or the calls the mission recorded.
struct PropsTest : CombatFixture {
    void SetUp() override {
        MakePlayer();
        GameObject& cam = engine.CreateObject("MainCamera");
        cam.tag = "MainCamera";
        cam.AddComponent<render::Camera>();
        cam.AddComponent<combat::CameraControl>()->playerObj = player->ref();
        Frames(1);
    }
};

TEST_F(PropsTest, PickUpsReportTheirNamesAndGoUnlessTheyStay) {
    GameObject& item = engine.CreateObject("Briefcase");
    item.transform().SetPosition({10, 0, 0});  // out of the player's way: taken by use only
    item.AddComponent<BoxCollider>();
    item.AddComponent<combat::FreeItemPickUp>()->pickupSound = Clip("pickup");
    GameObject& door = engine.CreateObject("Door");
    GameObject& light = engine.CreateObject("Light");
    light.SetActive(false);
    auto list = item.AddComponent<combat::EnableDisableObjects>();
    // An empty reference stands before the real entry here and after it in the next list, so a
    // loop that stopped at or dereferenced an empty entry would fail the test.
    list->enableObjects = {{}, light.ref()};
    list->disableObjects = {door.ref(), {}};
    // The reference turns false once the object is destroyed, whereas `item` would dangle by the
    // last check.
    Ref<GameObject> itemRef = item.ref();
    Frames(1);
    EXPECT_TRUE(item.SendMessage("PickUpItem"));
    EXPECT_EQ(mission->calls, (std::vector<std::string>{"targetKilled:Briefcase"}));
    // No frame has run since the message, so the switching must happen inside the call; removal is
    // looked at after the next frame.
    EXPECT_TRUE(light.activeSelf());
    EXPECT_FALSE(door.activeSelf());
    Frames(1);
    EXPECT_FALSE(itemRef);

    GameObject& rifle = engine.CreateObject("Rifle");
    rifle.transform().SetPosition({-10, 0, 0});
    auto p = rifle.AddComponent<combat::FreeItemPickUp>();
    p->itemType = combat::ItemType::Weapon;
    p->weaponID = 1;
    p->removeOnUse = false;
    Frames(1);
    // Starting from 0 means that the 1 checked below can only come from the pick-up's weaponID.
    weapons->currentWeapon = 0;
    p->PickUpItem();
    p->PickUpItem();
    Frames(2);
    EXPECT_EQ(weapons->currentWeapon, 1);
    EXPECT_EQ(mission->count("targetKilled:Rifle"), 2);
    EXPECT_TRUE(engine.Find("Rifle"));
}

// Walking over an item takes it, once, from any side; passing beside it or over it high up does not.
TEST_F(PropsTest, WalkingOverAnItemTakesIt) {
    GameObject& item = engine.CreateObject("Intel");
    item.tag = "PickUp";
    item.transform().SetPosition({5, 0.3f, 0});
    item.AddComponent<BoxCollider>();
    auto p = item.AddComponent<combat::FreeItemPickUp>();
    p->removeOnUse = false;
    Frames(1);
    // Each spot is a near miss of the item at (5, 0.3, 0): 1.5 aside in z, almost 4 above it, then
    // 1.5 short in x.
    for (Vec3 at : {Vec3{5, 1, 1.5f}, Vec3{5, 4, 0}, Vec3{3.5f, 1, 0}}) {
        player->transform().SetPosition(at);
        Frames(1);
    }
    EXPECT_EQ(mission->count("targetKilled:Intel"), 0);
    // This is 0.6 off in x and 0.7 in z, about 0.92 across the ground, which counts as walking
    // over it.
    player->transform().SetPosition({5.6f, 1, -0.7f});
    Frames(3);
    EXPECT_EQ(mission->count("targetKilled:Intel"), 1);
    // The player is still standing there and removeOnUse is false, so the count stays at 1 because
    // the item refuses a second touch, not because it is gone.
    Frames(3);
    EXPECT_EQ(mission->count("targetKilled:Intel"), 1);
}

TEST_F(PropsTest, DisableObjectWaitsItsDelayInGameTime) {
    GameObject& a = engine.CreateObject("Flash");
    a.AddComponent<combat::DisableObjectC>()->delay = 0;
    GameObject& b = engine.CreateObject("Smoke");
    b.AddComponent<combat::DisableObjectC>()->delay = 1;
    Frames(1);
    // Even a delay of 0 leaves the object on through its first frame; it goes in the second.
    EXPECT_TRUE(a.activeSelf());
    Frames(1);
    EXPECT_FALSE(a.activeSelf());
    engine.time.Pause();
    // Three unscaled seconds outlast the delay of 1, so a timer that ignored the pause would have
    // switched the object off here.
    Seconds(3);
    EXPECT_TRUE(b.activeSelf());
    engine.time.Resume();
    Seconds(1.1f);
    EXPECT_FALSE(b.activeSelf());
}

TEST_F(PropsTest, RotateAroundCirclesItsTargetAndStopsQuietlyWithoutOne) {
    GameObject& centre = engine.CreateObject("Centre");
    GameObject& moon = engine.CreateObject("Moon");
    moon.transform().SetPosition({2, 0, 0});
    auto r = moon.AddComponent<combat::RotateAround>();
    r->target = centre.transform().ref();
    r->speed = 90;
    GameObject& still = engine.CreateObject("Still");
    still.transform().SetPosition({1, 1, 1});
    still.AddComponent<combat::RotateAround>();
    // At 90 degrees a second the moon ends near a quarter circle: the radius stays 2 and the
    // straight line from its start is about 2 x 1.414 = 2.83, above the 2.5 checked.
    Seconds(1);
    EXPECT_NEAR(Vec3::Distance(moon.transform().position(), {}), 2, 1e-3f);
    EXPECT_GT(Vec3::Distance(moon.transform().position(), {2, 0, 0}), 2.5f);  // about a quarter turn
    EXPECT_EQ(still.transform().position(), (Vec3{1, 1, 1}));
    engine.Destroy(centre);
    // Let the loss of the target take effect before the position is sampled and the log cleared,
    // so the five frames after it are judged alone.
    Frames(2);
    Vec3 at = moon.transform().position();
    log.Clear();
    Frames(5);
    EXPECT_EQ(moon.transform().position(), at);
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
}

// Uses the plain fixture because PropsTest would already have made a camera, and the first five
// frames need a scene without one.
TEST_F(CombatFixture, ABillboardFacesTheCameraAndWaitsQuietlyWithoutOne) {
    GameObject& sprite = engine.CreateObject("Sprite");
    sprite.AddComponent<combat::BillBoard>();
    Frames(5);
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
    GameObject& cam = engine.CreateObject("MainCamera");
    cam.tag = "MainCamera";
    cam.transform().SetPosition({0, 0, 10});
    cam.AddComponent<render::Camera>();
    Frames(1);
    EXPECT_NEAR(Vec3::Dot(sprite.transform().forward(), {0, 0, 1}), 1, 1e-4f);
    // Facing the camera is not enough: the sprite must also be rolled half round, with its up
    // vector pointing down.
    EXPECT_NEAR(sprite.transform().up().y, -1, 1e-4f);
}

}  // namespace
}  // namespace combattest
