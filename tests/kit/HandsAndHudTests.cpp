// The weapon in hand (its model and motions), where scoped shots go, and the HUD pieces that read
// the player's kit.
#include "KitTestScene.h"
#include "platform/kit/HudReadouts.h"
#include "platform/kit/KillMessage.h"
#include "platform/kit/Markers.h"
#include "platform/kit/MinimapView.h"
#include "platform/kit/SniperHud.h"
#include "platform/kit/WeaponBehavior.h"
#include "platform/kit/WeaponInventory.h"
#include "platform/kit/WeaponViewMotion.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSetup.h"
#include "platform/render/WeaponModels.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSetup.h"

using namespace kittest;

namespace {

// Takes every hit that reaches it.
class Head : public Component, public kit::DamageReceiver {
    LS_COMPONENT(Head)
public:
    int hits = 0;
    // Counts calls and ignores the amount and the source, so one shot that lands raises hits by
    // exactly one. Volley relies on this when it subtracts two readings.
    void TakeHit(const kit::Hit&) override { ++hits; }
};

// gun, camera and weapons are null until Hold has run, so Hold comes before any use of Gun or
// Motion. The tests that call Fire also install physics first, ahead of Hold.
struct Hands : KitFixture {
    GameObject* camera = nullptr;
    GameObject* weapons = nullptr;
    GameObject* gun = nullptr;

    Hands() {
        render::Register();
        ui::Register();
        RegisterComponents<Head>();
    }
    // Both accessors look the component up again on each call and dereference it unchecked.
    kit::WeaponBehavior& Gun() { return *gun->GetComponent<kit::WeaponBehavior>(); }
    kit::WeaponViewMotion& Motion() { return *gun->GetComponent<kit::WeaponViewMotion>(); }

    // A player holding one weapon named `name` in slot 1, with its in-hand model.
    void Hold(const std::string& name) {
        // Has to come first: the camera is parented to the player, and Controller() is written to
        // further down.
        BuildBasics();
        camera = &engine.CreateObject("MainCamera", &player->transform());
        camera->tag = "MainCamera";
        camera->transform().localPosition = {0, 1.6f, 0};
        weapons = &engine.CreateObject("Weapons", &camera->transform());
        auto inv = weapons->AddComponent<kit::WeaponInventory>();
        // An index into weaponOrder. Slot 0 is filled with an empty reference below, so the gun
        // sits at index 1 and the two settings must change together.
        inv->firstWeapon = 1;
        gun = &engine.CreateObject(name, &weapons->transform());
        // Switched off while its components are added and tuned. Hold never switches it on itself;
        // that is left to the kit when it selects the slot.
        gun->SetActive(false);
        auto wb = gun->AddComponent<kit::WeaponBehavior>();
        wb->weaponName = name;
        // The waits in the tests are picked against these three times: 0.5 s outlasts the 0.3 s of
        // readying, 0.55 s outlasts the 0.5 s between shots, and 0.5 s is the middle of the 1 s
        // reload. Change one and the waits must follow.
        wb->readyTime = 0.3f;
        wb->fireRate = 0.5f;
        wb->reloadTime = 1;
        gun->AddComponent<kit::WeaponViewMotion>();
        inv->weaponOrder = {Ref<GameObject>{}, gun->ref()};
        Controller().weaponObj = weapons->ref();
        Controller().mainCamera = camera->transform().ref();
        // Just one frame, because the motion test samples the gun while it is still rising,
        // straight after Hold returns.
        Frames(1);
    }
};

TEST_F(Hands, EachShopWeaponHasItsOwnModelAndBadIndexesAreRefused) {
    GameObject& shelf = engine.CreateObject("Shelf");
    // The number of parts stands in for the shape. Models with equal counts collapse into one
    // entry, so the size of the set is a lower bound on how many really differ.
    std::set<std::size_t> partCounts;
    for (int i = 0; i < render::WeaponModelCount(); ++i) {
        GameObject* m = render::BuildWeaponModel(shelf, i);
        ASSERT_NE(m, nullptr) << i;
        auto parts = m->GetComponentsInChildren<render::MeshRenderer>(true);
        EXPECT_GE(parts.size(), 5u) << i;
        partCounts.insert(parts.size());
        EXPECT_EQ(m->GetComponent<render::ViewModel>().get(), nullptr);  // a display model, not the hands
    }
    EXPECT_GE(partCounts.size(), 4u);  // not one model five times
    // One below the range, the first index past its end, and one far outside. The log capture is
    // created anew for each, so each index must log exactly one error of its own.
    for (int bad : {-1, render::WeaponModelCount(), 99}) {
        LogCapture log;
        EXPECT_EQ(render::BuildWeaponModel(shelf, bad), nullptr);
        EXPECT_EQ(log.CountLevel(LogLevel::Error), 1) << bad;
    }
    // These positions are fixed, so a reordered model list fails here. An unknown name gives -1,
    // which is one of the indexes BuildWeaponModel refuses above.
    EXPECT_EQ(render::WeaponModelIndex("Dragunov"), 4);
    EXPECT_EQ(render::WeaponModelIndex("PhotoCamera"), 5);
    EXPECT_EQ(render::WeaponModelIndex("Bazooka"), -1);
}

// Follows one gun through its states in sequence. The rest pose is measured once, after the raise,
// and each later phase is compared with it, so every phase has to settle before the next one
// starts.
TEST_F(Hands, TheGunComesUpKicksFlashesDipsToReloadAndGoesAwayUnderTheScope) {
    physics::Install(engine);
    Hold("M4");
    kit::WeaponViewMotion& m = Motion();
    ASSERT_TRUE(m.modelRoot);
    EXPECT_TRUE(m.modelRoot->GetComponent<render::ViewModel>());
    // Read afresh on each call, and local to the parent, so the player's own place in the world
    // does not enter into it.
    auto y = [&] { return m.modelRoot->transform().localPosition.y; };
    auto z = [&] { return m.modelRoot->transform().localPosition.z; };

    // Just selected: below its rest, rising.
    float raising = y();
    Seconds(0.5f);
    float rest = y(), restZ = z();
    EXPECT_LT(raising, rest - 0.05f);

    ASSERT_TRUE(Gun().Fire());
    Frames(1);
    // The flag and the flash object are checked separately, here and half a second later, so they
    // cannot drift apart unnoticed.
    EXPECT_TRUE(m.flashVisible);
    EXPECT_TRUE(m.flash->activeSelf());
    EXPECT_LT(z(), restZ - 0.01f);  // kicked back
    Seconds(0.5f);
    EXPECT_FALSE(m.flashVisible);
    EXPECT_FALSE(m.flash->activeSelf());
    EXPECT_NEAR(z(), restZ, 1e-3f);

    Gun().Reload();
    Seconds(0.5f);  // half way: the lowest point
    EXPECT_LT(y(), rest - 0.05f);
    // 0.5 s and 0.7 s make 1.2 s, past the 1 s reload with time left to settle at rest.
    Seconds(0.7f);
    EXPECT_FALSE(Gun().reloading);
    EXPECT_NEAR(y(), rest, 1e-3f);

    Input().zoomHold = true;
    // Open sights: the gun stays in view and comes up to the middle, under the line of sight.
    Gun().sight = "reddot";
    Controller().zoomed = true;  // what the sights controller sets while aiming
    Seconds(0.5f);
    EXPECT_TRUE(m.modelRoot->activeSelf());
    // The offset from the eye in world space, projected on the camera's own axes. Near 0 along
    // right means centred; between -0.15 and 0 along up means just under the line of sight.
    Vec3 atEye = m.modelRoot->transform().position() - camera->transform().position();
    EXPECT_NEAR(Vec3::Dot(atEye, camera->transform().right()), 0, 0.02f);
    EXPECT_LT(Vec3::Dot(atEye, camera->transform().up()), 0);
    EXPECT_GT(Vec3::Dot(atEye, camera->transform().up()), -0.15f);
    // Through a scope the overlay is the view: the gun is put away.
    Gun().sight = "scope";
    // A single frame: the model has to vanish at once here, while open sights get half a second to
    // move it.
    Frames(1);
    EXPECT_FALSE(m.modelRoot->activeSelf());
    // The sight stays "scope", so it is the zoomed flag alone that brings the gun back.
    Controller().zoomed = false;
    Seconds(0.5f);
    EXPECT_TRUE(m.modelRoot->activeSelf());
    EXPECT_NEAR(y(), rest, 1e-3f);
}

// A shooting range for one rifle. Volley fires a number of shots with or without the scope and
// returns how many struck the head.
struct Scope : Hands {
    GameObject* head = nullptr;
    void SetUp() override {
        physics::Install(engine);
        Hold("Dragunov");
        Gun().spread = 3;      // hip fire wanders ...
        Gun().zoomSpread = 0;  // ... the scope does not
        Gun().range = 500;
        // The test fires 24 shots in two volleys, and no reload may interrupt them.
        Gun().infiniteAmmo = true;
        // A head 200 m away, dead centre.
        head = &engine.CreateObject("Head");
        // At 200 m a radius of 0.12 m is about 0.03 degrees to either side of the centre, so even
        // a slight deviation misses. The range of 500 leaves the distance itself out of the
        // question.
        head->transform().SetPosition(camera->transform().position() + Vec3{0, 0, 200});
        head->AddComponent<SphereCollider>()->radius = 0.12f;
        head->AddComponent<Head>();
        Seconds(0.5f);
    }
    int Volley(bool zoomed, int shots) {
        // The result is a difference, so a second volley in the same test does not include the
        // hits of the first.
        int before = head->GetComponent<Head>()->hits;
        for (int i = 0; i < shots; ++i) {
            // Set again for each shot, because frames run in between and the shot must not depend
            // on what they do to the flag.
            Controller().zoomed = zoomed;
            EXPECT_TRUE(Gun().Fire()) << i;
            Seconds(0.55f);
        }
        return head->GetComponent<Head>()->hits - before;
    }
};

TEST_F(Scope, AScopedShotGoesWhereTheReticlePointsHipFireSpreads) {
    EXPECT_EQ(Volley(true, 12), 12);
    // A bound and not an exact count, since stray shots may still land: up to 5 of 12 pass.
    EXPECT_LT(Volley(false, 12), 6);
    // The hit marker's clock: the last shot that landed.
    EXPECT_GT(Gun().lastHitTime, 0);
}

TEST(HudLines, AmmoAndKillMessages) {
    // No engine and no owning object: the line is made from the weapon's fields alone. The one
    // weapon serves every row, so each row writes all five fields and inherits nothing from the
    // row before.
    kit::WeaponBehavior w;
    struct Case {
        int left, reserve;
        bool reloading, infinite, camera;
        std::string line;
    };
    // The rows also fix which state wins. Reloading hides the count, a camera shows nothing even
    // with infinite ammo, and NO AMMO needs both numbers at 0, so 3 with an empty reserve still
    // reads "3 / 0".
    for (const Case& c : std::vector<Case>{{7, 42, false, false, false, "7 / 42"},
                                           {0, 42, true, false, false, "RELOADING"},
                                           {0, 0, false, false, false, "NO AMMO"},
                                           {3, 0, false, false, false, "3 / 0"},
                                           {5, 0, false, true, false, "5 / --"},
                                           {1, 0, false, true, true, ""}}) {
        w.bulletsLeft = c.left;
        w.ammo = c.reserve;
        w.reloading = c.reloading;
        w.infiniteAmmo = c.infinite;
        w.photoCamera = c.camera;
        EXPECT_EQ(kit::AmmoCounter::Line(&w), c.line);
    }
    EXPECT_EQ(kit::AmmoCounter::Line(nullptr), "");
    // Each kind still open, by the name a player reads.
    const kit::KillMessage::Open thugsAndCase{{"Thug", 2}, {"IntelCase", 1}};
    // The open kinds keep their order and show a count even when it is 1. The victim's own kind
    // may still be listed, as here with two more thugs. An empty list turns the ending into "all
    // targets done".
    EXPECT_EQ(kit::KillMessage::Compose("Thug", thugsAndCase), "Thug down, left: Thug x2, Intel Case x1");
    EXPECT_EQ(kit::KillMessage::Compose("ConvoyGuard", {{"Driver", 1}}), "Convoy Guard down, left: Driver x1");
    EXPECT_EQ(kit::KillMessage::Compose("Boss 1", {{"Sentry", 2}}), "Boss 1 down, left: Sentry x2");
    EXPECT_EQ(kit::KillMessage::Compose("Sentry", {}), "Sentry down, all targets done");
    EXPECT_EQ(kit::KillMessage::ComposePhoto("Courier", {{"Informant", 1}}),
              "Courier photographed, left: Informant x1");
    EXPECT_EQ(kit::KillMessage::ComposePhoto("Informant", {}), "Informant photographed, all targets done");
    // Run-together names spaced apart; names already spaced stay as they are.
    struct Name {
        const char* raw;
        const char* shown;
    };
    // A space goes in where a small letter meets a capital and where a letter meets a digit; an
    // underscore becomes a space and outer blanks are dropped. A run of capitals such as NPC stays
    // whole.
    for (Name n : {Name{"Boss1", "Boss 1"}, Name{"ConvoyGuard", "Convoy Guard"}, Name{"Boss 1", "Boss 1"},
                   Name{"  Dealer ", "Dealer"}, Name{"NPC_Guard2", "NPC Guard 2"}, Name{"LeftControl", "Left Control"},
                   Name{"", ""}})
        EXPECT_EQ(kit::DisplayName(n.raw), n.shown) << n.raw;
}

TEST(HudLines, MinimapPutsWhatIsAheadUpAndFarTargetsOnTheRim) {
    kit::MinimapView map;
    map.range = 100;
    map.radius = 80;
    struct Case {
        Vec3 offset, forward;
        engine::Vec2 at;
    };
    // The scale is radius / range = 80 / 100, so 50 units away lands 40 from the centre. At 400 it
    // would be 320 and is held at 80. Only the level part of the view direction counts: looking
    // down and ahead, {0, -1, 1}, still means ahead. Looking straight up leaves no heading at all,
    // and the result must still be a real number.
    for (const Case& c : std::vector<Case>{{{0, 0, 50}, {0, 0, 1}, {0, 40}},      // ahead: up
                                           {{50, 0, 0}, {0, 0, 1}, {40, 0}},      // to the right
                                           {{50, 0, 0}, {1, 0, 0}, {0, 40}},      // turned right: now ahead
                                           {{0, 0, -400}, {0, -1, 1}, {0, -80}},  // behind and far: the rim
                                           {{0, 5, 0}, {0, 1, 0}, {0, 0}}}) {     // straight up the view
        engine::Vec2 p = map.MapPoint(c.offset, c.forward);
        EXPECT_NEAR(p.x, c.at.x, 1e-3f) << c.offset.x << "," << c.offset.z;
        EXPECT_NEAR(p.y, c.at.y, 1e-3f) << c.offset.x << "," << c.offset.z;
    }
}

// Open objectives as a quest would have them.
class QuestHooks : public TestMission {
    LS_COMPONENT(QuestHooks)
public:
    std::vector<OpenObjective> open;
    // Returns a copy of the list as it is at the call, so a test can replace open at any moment
    // and the next reader sees the change.
    std::vector<OpenObjective> OpenObjectives() const override { return open; }
};

TEST_F(Hands, HudShowsHitsKillsAndHidesTheCrosshairUnderTheScope) {
    RegisterComponents<QuestHooks>();
    physics::Install(engine);
    Hold("M1911");
    gameManager->SetActive(false);  // this quest's controller stands in its place
    gameManager = &engine.CreateObject("GameManager");
    auto hooks = gameManager->AddComponent<QuestHooks>();
    hooks->open = {{"Sentry", 1}, {"Boss1", 1}};

    GameObject& hud = engine.CreateObject("HUD");
    GameObject& cross = engine.CreateObject("Crosshair", &hud.transform());
    // Each HUD behaviour sits on the same object as the graphic it drives. The checks below read
    // the graphic's own enabled flag or its text, not whether the object is active.
    auto crossImg = cross.AddComponent<ui::Image>();
    cross.AddComponent<kit::HideWhileScoped>();
    GameObject& marker = engine.CreateObject("HitMarker", &hud.transform());
    auto markImg = marker.AddComponent<ui::Image>();
    marker.AddComponent<kit::HitMarker>();
    GameObject& line = engine.CreateObject("KillMessage", &hud.transform());
    auto text = line.AddComponent<ui::Text>();
    line.AddComponent<kit::KillMessage>();
    GameObject& holdOver = engine.CreateObject("HoldOverMark", &hud.transform());
    auto holdOverImg = holdOver.AddComponent<ui::Image>();
    holdOver.AddComponent<kit::HoldOverMark>();
    GameObject& sentry = engine.CreateObject("Sentry");
    sentry.transform().SetPosition(camera->transform().position() + Vec3{0, 0, 20});
    sentry.AddComponent<SphereCollider>()->radius = 0.5f;
    auto health = sentry.AddComponent<kit::CharacterHealth>();
    // Less than the 50 damage set below, so a single shot kills.
    health->hitPoints = 10;
    Seconds(0.5f);
    EXPECT_FALSE(markImg->isEnabled());
    // A pistol has no ballistic scope: its hold-over mark never shows, not even before a first scope.
    EXPECT_FALSE(holdOverImg->isEnabled());

    Gun().damage = 50;
    ASSERT_TRUE(Gun().Fire());
    // Changed after the shot but before the next frame. The expected line names only Boss 1, so
    // the message has to read the list during that frame; composed inside Fire, it would still
    // show Sentry x1.
    hooks->open = {{"Boss1", 1}};  // the controller counted the report
    Frames(1);
    EXPECT_TRUE(health->dead);
    EXPECT_TRUE(markImg->isEnabled());
    EXPECT_EQ(text->text, "Sentry down, left: Boss 1 x1");
    Seconds(0.5f);
    EXPECT_FALSE(markImg->isEnabled());
    Seconds(3);
    EXPECT_EQ(text->text, "");  // the line goes after a few seconds

    EXPECT_TRUE(crossImg->isEnabled());
    Controller().zoomed = true;
    Frames(1);
    EXPECT_FALSE(crossImg->isEnabled());
    Controller().zoomed = false;
    Frames(1);
    EXPECT_TRUE(crossImg->isEnabled());
}

}  // namespace

namespace {

// Looks at firePress and not at shots, so neither ammunition nor the time between shots can affect
// the outcome.
TEST_F(Hands, ClicksOnAPopupOrWithLeftAltHeldAreNotShots) {
    Hold("M1911");
    // The result is read during the frame that sees the button go down. The release gets a frame
    // of its own, so that the next call is a new press and not one long hold.
    auto click = [&] {
        engine.input.InjectKey(Key::Mouse0, true);
        Frames(1);
        bool fired = Input().firePress;
        engine.input.InjectKey(Key::Mouse0, false);
        Frames(1);
        return fired;
    };
    EXPECT_TRUE(click());
    engine.input.InjectKey(Key::LeftAlt, true);
    Frames(1);
    EXPECT_FALSE(click());
    // Alt is let go and a frame passes before the popup exists, so the next refusal can only come
    // from the popup.
    engine.input.InjectKey(Key::LeftAlt, false);
    Frames(1);
    GameObject& canvas = engine.CreateObject("Canvas");
    canvas.AddComponent<ui::Canvas>();
    GameObject& popup = engine.CreateObject("Popup", &canvas.transform());
    popup.AddComponent<ui::Image>();
    popup.AddComponent<ui::Modal>();
    Frames(1);
    EXPECT_FALSE(click());
    // The canvas stays in place, which shows that the open popup blocks the click and not the
    // canvas around it.
    popup.SetActive(false);
    Frames(1);
    EXPECT_TRUE(click());
}

}  // namespace
