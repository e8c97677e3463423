// Weapon slots, and shots: one ray per projectile, never into the player's own colliders.
#include <algorithm>
#include <cmath>

#include "KitTestScene.h"
#include "platform/kit/WeaponBehavior.h"
#include "platform/kit/WeaponInventory.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsWorld.h"

using namespace kittest;

namespace {

// A player with a weapon root under the camera and weapons in the given slots.
struct Armed : KitFixture {
    GameObject* camera = nullptr;
    GameObject* weapons = nullptr;
    // Ordered by slot number, so ActiveSlots lists the active slots in ascending order and can be
    // compared with a literal list.
    std::map<int, GameObject*> slot;

    kit::WeaponInventory& Inventory() { return *weapons->GetComponent<kit::WeaponInventory>(); }
    kit::WeaponBehavior& Weapon(int s) { return *slot.at(s)->GetComponent<kit::WeaponBehavior>(); }

    // Builds the player, camera, weapon root and one weapon per requested slot, then runs a frame,
    // after which the inventory holds the weapon in slot first. The default of 0 means empty
    // hands.
    void Arm(std::vector<int> slots, int first = 0) {
        BuildBasics();
        camera = &engine.CreateObject("MainCamera", &player->transform());
        camera->tag = "MainCamera";
        camera->transform().localPosition = {0, 0.9f, 0};
        weapons = &engine.CreateObject("Weapons", &camera->transform());
        auto inv = weapons->AddComponent<kit::WeaponInventory>();
        inv->firstWeapon = first;
        for (int s : slots) {
            // Grows the order list just far enough to hold slot s. Numbers that were skipped stay
            // as empty references, so slots {1, 2, 3, 7, 15, 16} give 17 entries in which 0 and 5
            // hold no weapon.
            if (inv->weaponOrder.size() <= static_cast<std::size_t>(s)) inv->weaponOrder.resize(s + 1);
            GameObject& w = engine.CreateObject("Weapon" + std::to_string(s), &weapons->transform());
            auto wb = w.AddComponent<kit::WeaponBehavior>();
            // With no ready time the tests can fire within a few frames of a selection. The 0.1 s
            // fire rate is the gap that the waits between shots are chosen to exceed.
            wb->readyTime = 0;
            wb->fireRate = 0.1f;
            inv->weaponOrder[s] = w.ref();
            slot[s] = &w;
        }
        // The controller is linked once the weapon root and camera exist, and before the first
        // frame runs.
        Controller().weaponObj = weapons->ref();
        Controller().mainCamera = camera->transform().ref();
        Frames(1);
    }
    std::vector<int> ActiveSlots() {
        std::vector<int> out;
        for (auto& [s, o] : slot)
            if (o->activeSelf()) out.push_back(s);
        return out;
    }
};

TEST_F(Armed, SlotSelectionActivatesOnlyTheChosenWeapon) {
    Arm({1, 2, 3, 7, 15, 16}, 16);
    EXPECT_EQ(Inventory().currentWeapon, 16);
    EXPECT_EQ(ActiveSlots(), (std::vector<int>{16}));
    struct Step {
        int select;
        int current;
        std::vector<int> active;
        bool error;
    };
    for (const Step& s : std::vector<Step>{{2, 2, {2}, false},
                                           {15, 15, {15}, false},  // the photo camera
                                           {0, 0, {}, false},      // empty hands
                                           {7, 7, {7}, false},
                                           {5, 7, {7}, true},  // an empty slot keeps the weapon
                                           {99, 7, {7}, true},
                                           {-1, 7, {7}, true}}) {
        LogCapture log;
        Inventory().SelectWeaponSlot(s.select);
        Frames(1);
        EXPECT_EQ(Inventory().currentWeapon, s.current) << "select " << s.select;
        EXPECT_EQ(ActiveSlots(), s.active) << "select " << s.select;
        EXPECT_EQ(log.CountLevel(LogLevel::Error), s.error ? 1 : 0) << "select " << s.select;
        EXPECT_EQ(Inventory().CurrentWeaponBehavior().get(), s.current ? &Weapon(s.current) : nullptr);
    }
}

TEST_F(Armed, ASwitchDelayLowersTheOldWeaponFirst) {
    Arm({1, 2}, 1);
    Inventory().switchDelay = 0.5f;
    // No frame runs before the next checks: the old weapon has to be put away within the call
    // itself, and the new one must not appear until the delay has passed.
    Inventory().SelectWeaponSlot(2);
    EXPECT_EQ(ActiveSlots(), std::vector<int>{});
    EXPECT_TRUE(Inventory().switching);
    // Just past the 0.5 s delay.
    Seconds(0.6f);
    EXPECT_EQ(ActiveSlots(), (std::vector<int>{2}));
    EXPECT_EQ(Inventory().currentWeapon, 2);
    EXPECT_FALSE(Inventory().switching);
}

// A wall of body-part receivers 10 m in front of the camera, and the player's own colliders
// around the camera.
struct Range : Armed {
    struct Part : Component, kit::DamageReceiver {
        LS_COMPONENT(Part)
    public:
        std::vector<kit::Hit> hits;
        void TakeHit(const kit::Hit& hit) override { hits.push_back(hit); }
    };
    GameObject* wall = nullptr;
    void SetUp() override {
        physics::Install(engine);
        // Slot 2 holds the gun the tests fire, and slot 15 the weapon that becomes the photo
        // camera.
        Arm({2, 15}, 2);
        auto cap = player->AddComponent<CapsuleCollider>();
        // The lean point sits in front of the camera here: shots must pass through it.
        GameObject& lean = engine.CreateObject("LeanPoint", &player->transform());
        // The box spans z = 0.9 to 1.1 at eye height, straight across the line from the camera to
        // the wall. A ray that stopped at the first collider would never reach the parts.
        lean.transform().localPosition = {0, 0.9f, 1.0f};
        lean.AddComponent<BoxCollider>()->size = {1, 1, 0.2f};
        wall = &engine.CreateObject("Wall");
        wall->transform().SetPosition({0, 0.9f, 10});
        // At 20 m across, the wall catches even widely spread shots: 6 degrees over 10 m is only
        // about 1 m off centre.
        wall->AddComponent<BoxCollider>()->size = {20, 20, 0.5f};
        wall->AddComponent<Part>();
        Frames(2);
    }
};

TEST_F(Range, AShotgunFiresOneRayPerPelletAndSkipsThePlayersOwnColliders) {
    auto& gun = Weapon(2);
    gun.projectileCount = 8;
    gun.spread = 6;
    gun.damage = 12;
    ASSERT_TRUE(gun.Fire());
    auto& hits = wall->GetComponent<Part>()->hits;
    ASSERT_EQ(hits.size(), 8u);
    ASSERT_EQ(gun.lastHits.size(), 8u);
    int distinct = 0;
    for (std::size_t i = 1; i < gun.lastHits.size(); ++i)
        if (Vec3::Distance(gun.lastHits[i].point, gun.lastHits[0].point) > 1e-3f) ++distinct;
    EXPECT_GT(distinct, 0);  // the spread spreads
    for (std::size_t i = 0; i < hits.size(); ++i) {
        const kit::Hit& h = hits[i];
        EXPECT_FLOAT_EQ(h.amount, 12);
        EXPECT_TRUE(h.flags.fromPlayer);
        EXPECT_FALSE(h.flags.explosion);
        EXPECT_EQ(h.sourcePosition, camera->transform().position());
        EXPECT_EQ(h.source.get(), &slot[2]->transform());
        EXPECT_EQ(h.weapon.get(), &gun);
        EXPECT_EQ(h.point, gun.lastHits[i].point);  // where this pellet struck
        EXPECT_FALSE(h.part);                       // no body part said which it is
    }
    EXPECT_EQ(gun.bulletsLeft, gun.bulletsPerClip - 1);  // one round for the eight pellets
    EXPECT_FLOAT_EQ(gun.lastShotTime, engine.time.time());
}

// Spread belongs to hip fire: an aimed shot keeps only the weapon's aimed cone (a shotgun's pellets
// still fan out), and a sniper scope puts every shot where the reticle points, whatever cone the
// weapon was given.
TEST_F(Range, HipFireSpreadsASniperScopeShootsWhereItPoints) {
    struct Case {
        const char* what;
        std::vector<float> zoomSteps;
        bool firstPersonScope, zoomed;
        bool exact;
    };
    auto& gun = Weapon(2);
    gun.spread = 4;
    gun.zoomSpread = 3;
    gun.infiniteAmmo = true;
    const Vec3 eye = camera->transform().position();
    for (const Case& c : std::vector<Case>{{"pistol from the hip", {}, false, false, false},
                                           {"aimed gun with an aimed cone", {}, false, true, false},
                                           {"sniper rifle from the hip", {4, 8, 12}, true, false, false},
                                           {"first-person scope", {}, true, true, true},
                                           {"stepped sniper scope", {4, 8, 12}, false, true, true}}) {
        SCOPED_TRACE(c.what);
        gun.zoomSteps = c.zoomSteps;
        gun.firstPersonScope = c.firstPersonScope;
        float worst = 0;
        for (int i = 0; i < 12; ++i) {
            Controller().zoomed = c.zoomed;
            ASSERT_TRUE(gun.Fire());
            ASSERT_EQ(gun.lastHits.size(), 1u);
            const Vec3 p = gun.lastHits[0].point;
            worst = std::max(worst, std::hypot(p.x - eye.x, p.y - eye.y));
            Seconds(0.15f);
        }
        if (c.exact)
            EXPECT_LT(worst, 1e-3f);
        else
            EXPECT_GT(worst, 0.05f);  // 3 to 4 degrees at 10 m: tens of centimetres off
    }
}

TEST_F(Range, FireRateSemiAutoAndTheMagazineLimitShots) {
    auto& gun = Weapon(2);
    // Two rounds in the magazine and two in reserve, just enough for one full reload.
    gun.bulletsPerClip = gun.bulletsLeft = 2;
    gun.ammo = 2;
    gun.reloadTime = 1;
    EXPECT_TRUE(gun.Fire());
    EXPECT_FALSE(gun.Fire());  // within the fire rate
    Seconds(0.2f);
    EXPECT_TRUE(gun.Fire());
    Seconds(0.2f);
    EXPECT_FALSE(gun.Fire());  // empty: reloading
    EXPECT_TRUE(gun.reloading);
    Seconds(1.1f);
    // The reload moves both reserve rounds into the magazine: 2 loaded, 0 left over.
    EXPECT_EQ(gun.bulletsLeft, 2);
    EXPECT_EQ(gun.ammo, 0);
    EXPECT_TRUE(gun.Fire());
    // Fire was called five times and refused twice, and only the three accepted calls reached the
    // wall.
    EXPECT_EQ(wall->GetComponent<Part>()->hits.size(), 3u);
}

TEST_F(Range, ThePhotoCameraFiresNoBullet) {
    Inventory().SelectWeaponSlot(15);
    auto& cam = Weapon(15);
    cam.photoCamera = true;
    Frames(1);
    EXPECT_FALSE(cam.Fire());
    EXPECT_TRUE(wall->GetComponent<Part>()->hits.empty());
    EXPECT_LT(cam.lastShotTime, 0);  // NPCs hear nothing
}

TEST_F(Range, HeldTriggerFiresAnAutomaticNotASemiAutomatic) {
    auto& gun = Weapon(2);
    gun.bulletsLeft = gun.bulletsPerClip = 30;
    for (bool semi : {true, false}) {
        gun.semiAuto = semi;
        int before = gun.shotsFired;
        for (int i = 0; i < 60; ++i) {
            engine.input.InjectKey(Key::Mouse0, true);
            Frames(1);
        }
        engine.input.InjectKey(Key::Mouse0, false);
        Frames(2);
        // One second of holding: one shot, or one per 0.1 s.
        if (semi)
            EXPECT_EQ(gun.shotsFired - before, 1);
        else
            EXPECT_GE(gun.shotsFired - before, 9);
    }
}

TEST_F(Range, AnNpcBurstHitsThePlayerWhileTheTargetStands) {
    TestBrain& npc = AddNpc("Gunner", {0, 0, 5}, 2);
    npc.gameObject().AddComponent<BoxCollider>();  // its own collider never stops its shots
    auto attack = npc.gameObject().AddComponent<kit::NpcAttack>();
    attack->damage = 10;
    attack->burstShots = 3;
    attack->fireRate = 0.1f;
    // Without inaccuracy the shots go exactly to the last visible target position, so the damage
    // can be counted shot by shot.
    attack->inaccuracy = 0;
    npc.target = player->transform().ref();
    npc.lastVisibleTargetPosition = player->transform().position() + Vec3::up() * 0.5f;
    Frames(2);
    attack->Fire();
    EXPECT_FLOAT_EQ(Controller().hitPoints, 90);  // the first shot at once
    Seconds(0.5f);
    // Half a second has room for more than three shots at 0.1 s, so stopping at 70 shows that the
    // burst length ends the firing.
    EXPECT_FLOAT_EQ(Controller().hitPoints, 70);  // then the rest of the burst, and no more
    EXPECT_EQ(attack->shotsFired, 3);

    attack->Fire();
    // The first shot of this burst has already landed within Fire, taking 70 to 60. Clearing the
    // target stops the other two.
    npc.target.reset();  // the target is gone: the burst ends
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(Controller().hitPoints, 60);
}

TEST_F(Range, AnNpcShootingAnotherNpcHitsItsPartsAsANonPlayer) {
    TestBrain& victim = AddNpc("Victim", {0, 0, 9}, 1);
    TestBrain& npc = AddNpc("Gunner", {0, 0.5f, 4}, 2);
    auto attack = npc.gameObject().AddComponent<kit::NpcAttack>();
    attack->burstShots = 2;
    attack->inaccuracy = 0;
    npc.TargetAIComponent = victim.ref<kit::NpcBrain>();
    npc.target = victim.transform().ref();
    npc.lastVisibleTargetPosition = {0, 0.9f, 10};  // on the wall of parts behind the victim
    Frames(2);
    attack->Fire();
    victim.enabled = false;  // a dead or switched-off target ends the burst
    Seconds(0.5f);
    auto& hits = wall->GetComponent<Part>()->hits;
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_FALSE(hits[0].flags.fromPlayer);
    EXPECT_FALSE(hits[0].flags.explosion);
    EXPECT_EQ(hits[0].source.get(), &npc.transform());
    EXPECT_EQ(hits[0].weapon.get(), attack.get());
    EXPECT_EQ(hits[0].sourcePosition, npc.transform().position() + Vec3::up() * npc.eyeHeight);
}

// Counts the flesh effects asked for.
struct FleshCount : Component, kit::ImpactEffectsHook {
    LS_COMPONENT(FleshCount)
public:
    int flesh = 0;
    bool ImpactEffects(const kit::Hit&) override { return true; }
    void BulletMarks(const kit::Hit&) override {}
    void BulletTracers(Vec3, Vec3, float, float, bool) override {}
    void BodyPartImpact(const kit::Hit&) override { ++flesh; }
};

// An NPC's hit on the player shows no flesh burst (it would open at the player's eyes and cover
// the view with red squares; the hurt edge shows it), while a hit on another body part still does.
TEST_F(Range, AnNpcsHitOnThePlayerBurstsNoBloodAtHisEyesButOnOtherPartsItDoes) {
    auto effects = engine.CreateObject("Effects").AddComponent<FleshCount>();
    // From the side: the shot meets the player's own body, not his lean point in front of him.
    TestBrain& npc = AddNpc("Gunner", {4, 0.5f, 0}, 2);
    auto attack = npc.gameObject().AddComponent<kit::NpcAttack>();
    attack->damage = 10;
    attack->burstShots = 1;
    attack->inaccuracy = 0;
    Frames(2);
    struct Case {
        const char* what;
        Vec3 aimAt;
        bool onPlayer;
        int flesh;
    };
    for (const Case& c : {Case{"the player", player->transform().position() + Vec3::up() * 0.5f, true, 0},
                          Case{"a body part", {0, 0.9f, 10}, false, 1}}) {
        effects->flesh = 0;
        const float before = Controller().hitPoints;
        const std::size_t partHits = wall->GetComponent<Part>()->hits.size();
        npc.target = player->transform().ref();
        npc.lastVisibleTargetPosition = c.aimAt;
        attack->Fire();
        Frames(1);
        EXPECT_EQ(Controller().hitPoints < before, c.onPlayer) << c.what;
        EXPECT_EQ(wall->GetComponent<Part>()->hits.size() > partHits, !c.onPlayer) << c.what;
        EXPECT_EQ(effects->flesh, c.flesh) << c.what;
    }
}

}  // namespace
