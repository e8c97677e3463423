#include "Bot.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <utility>

#include "platform/kit/CharacterHealth.h"
#include "platform/kit/LookController.h"
#include "platform/kit/MissionHooks.h"
#include "platform/kit/NpcBrain.h"
#include "platform/kit/PlayerController.h"
#include "platform/kit/PlayerInput.h"
#include "platform/kit/ShotPhysics.h"
#include "platform/kit/SniperAim.h"
#include "platform/kit/WeaponBehavior.h"
#include "platform/kit/WeaponInventory.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/services/AdService.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Modal.h"

namespace app {

using namespace engine;

namespace {

// Forward buttons in the order a player would pick them.
constexpr std::array<const char*, 9> kForward = {"Ok",    "OK",  "Next", "Continue", "Play",
                                                 "Start", "Yes", "Skip", "Restart"};

int Rank(const std::string& name) {
    for (std::size_t i = 0; i < kForward.size(); ++i)
        if (name.find(kForward[i]) != std::string::npos) return static_cast<int>(i);
    return -1;
}

// How far the bot goes looking for a quest's hidden people.
constexpr float kSearchRadius = 150;

bool TakesInput(const ui::Button& b) { return b.isActiveAndEnabled() && b.CanTakeInput(); }

}  // namespace

ui::Button* DemoBot::Usable(const std::string& path) const {
    GameObject* o = engine().FindPath(path);
    if (!o) return nullptr;
    auto b = o->GetComponent<ui::Button>();
    return b && TakesInput(*b) ? b.get() : nullptr;
}

bool DemoBot::ClickPath(const std::string& path) {
    ui::Button* b = Usable(path);
    if (!b) return false;
    Log("Bot: click " + path);
    return b->Click();
}

bool DemoBot::ClickForward() {
    Engine& e = engine();
    // Inside the top popup when one is open, else anywhere in the scene.
    std::vector<Ref<ui::Button>> buttons;
    if (ui::Modal* top = ui::Modal::Top(e))
        buttons = top->gameObject().GetComponentsInChildren<ui::Button>();
    else
        buttons = e.FindObjectsOfType<ui::Button>();
    ui::Button* best = nullptr;
    int bestRank = 1 << 20;
    for (auto& b : buttons) {
        if (!b || !TakesInput(*b)) continue;
        int r = Rank(b->gameObject().name);
        if (r >= 0 && r < bestRank) {
            best = b.get();
            bestRank = r;
        }
    }
    if (!best) return false;
    Log("Bot: click " + best->gameObject().Path());
    return best->Click();
}

// A full-screen test ad is up: close it once its close control takes input (an interstitial at
// once, a rewarded video when its countdown is over). True while an ad holds the screen.
bool DemoBot::HandleAd() {
    auto* ads = services::AdService::Instance();
    if (!ads || !ads->fullScreenAdShowing()) return false;
    for (auto& b : engine().FindObjectsOfType<ui::Button>()) {
        if (!b || !TakesInput(*b)) continue;
        if (b->gameObject().name.find("Close") == std::string::npos) continue;
        if (!ui::Modal::Top(engine()) ||
            b->gameObject().GetComponentInParent<ui::Modal>().get() == ui::Modal::Top(engine())) {
            Log("Bot: closing the ad with " + b->gameObject().Path());
            b->Click();
            break;
        }
    }
    return true;
}

void DemoBot::MainMenu() {
    if (ClickPath("PrivacyCanvas/PrivacyPolicy/Accept")) return;
    GameObject* menu = engine().FindPath("MainCanvas");
    if (!menu || !menu->activeInHierarchy()) return;  // the intro is playing
    // A popup left open (exit screen, rate us): answer it the way that keeps playing.
    for (const char* close :
         {"MainCanvas/ExitScreen/Stay", "MainCanvas/RateUsPanel/Close", "MainCanvas/ResetPanel/Cancel"})
        if (ClickPath(close)) return;
    // A daily reward that is due, then the timed one.
    if (GameObject* days = engine().FindPath("MainCanvas/DailyReward/DayCoin"))
        for (GameObject* day : days->transform().children())
            if (ClickPath(day->Path())) return;
    if (ClickPath("TimeReward/Claim")) return;
    ClickPath("MainCanvas/Play");
}

void DemoBot::Shop() {
    // Close whatever panel is open, then play with the weapon on show (the screen opens on the
    // pistol, which is always owned): no browsing, so the ring is never walked round.
    for (const char* close : {"ShopCanvas/BuyfailedPanel/Close", "ShopCanvas/BuySuccessPanel/Cancel",
                              "ShopCanvas/VideoNotAvailablePanel/Close"})
        if (ClickPath(close)) return;
    ClickPath("ShopCanvas/PlayButton");
}

void DemoBot::LevelSelection() {
    // The newest open quest: the highest button that does not show the lock and that has not
    // already refused this visit ("Level locked").
    GameObject* levels = engine().FindPath("LevelCanvas/Levels");
    if (!levels) return;
    const auto& buttons = levels->transform().children();
    for (auto it = buttons.rbegin(); it != buttons.rend(); ++it) {
        GameObject* b = *it;
        auto image = b->GetComponent<ui::Image>();
        if (image && image->sprite == "lock") continue;
        if (tried_.count(b->Path())) continue;
        tried_.insert(b->Path());
        ClickPath(b->Path());
        return;
    }
    if (!saidStuck_) {
        saidStuck_ = true;
        LogWarning("Bot: no open quest left to try on level selection");
    }
}

void DemoBot::HoldKey(engine::Key key, bool down, engine::Key& held) {
    if (key == Key::None) down = false;
    if (down && held != key) {
        if (held != Key::None) input().InjectKey(held, false);
        input().InjectKey(key, true);
        held = key;
    } else if (!down && held != Key::None) {
        input().InjectKey(held, false);
        held = Key::None;
    }
}

void DemoBot::HopWhenStuck(Vec3 at, double now, Key jump) {
    // Walking on without getting anywhere: a low wall is in the way, and a player hops over it.
    if (now < walkCheck_) return;
    const float dx = at.x - walkFrom_.x, dz = at.z - walkFrom_.z;
    if (walkCheck_ > 0 && dx * dx + dz * dz < 0.3f * 0.3f && tapKey_ == Key::None && jump != Key::None) {
        Log("Bot: blocked, jumping");
        engine().input.InjectKey(jump, true);
        tapKey_ = jump;
    }
    walkFrom_ = at;
    walkCheck_ = now + 0.6;
}

void DemoBot::ReleaseKeys() {
    HoldKey(Key::None, false, aimKey_);
    HoldKey(Key::None, false, breathKey_);
}

void DemoBot::Aim() {
    auto look = engine().FindObjectOfType<kit::LookController>();
    auto input = engine().FindObjectOfType<kit::PlayerInput>();
    auto player = engine().FindObjectOfType<kit::PlayerController>();
    kit::MissionHooks* mission = kit::MissionHooks::Find();
    render::Camera* cam = render::Camera::main();
    if (!look || !input || !player || !mission || !cam) return ReleaseKeys();
    // Open objectives only: in a restricted quest a stray kill fails the mission.
    std::vector<kit::MissionHooks::OpenObjective> open = mission->OpenObjectives();
    if (open.empty()) return ReleaseKeys();  // every objective done: hold fire while the mission closes
    float perPixel = look->degreesPerPixel * std::max(look->sensitivity, 0.01f);
    float maxStep = turnSpeed * time().unscaledDeltaTime();
    Vec3 eye = cam->transform().position();
    // The photo quest: walk to the spot where the camera comes out, then take pictures.
    ui::Button* snap = Usable("HUDCanvas/SnapButton");
    if (GameObject* spot = engine().FindPath("PhotoTrigger"); spot && spot->activeInHierarchy() && !snap) {
        ReleaseKeys();
        Vec3 to = spot->transform().position() - eye;
        float dYaw = Mathf::DeltaAngle(look->rotationX, std::atan2(to.x, to.z) * Mathf::Rad2Deg);
        input->SetScriptedLook(Mathf::Clamp(dYaw, -maxStep, maxStep) / perPixel, 0);
        if (std::fabs(dYaw) < 20) input->SetScriptedMove(0, 1);
        if (lastTarget_ != "PhotoTrigger") {
            lastTarget_ = "PhotoTrigger";
            Log("Bot: walking to the photo spot");
        }
        return;
    }
    auto stripped = [](const std::string& name) {
        std::string out;
        for (char c : name)
            if (!std::isspace(static_cast<unsigned char>(c))) out += c;
        return out;
    };
    auto isWanted = [&](const std::string& name) {
        std::string s = stripped(name);
        return std::any_of(open.begin(), open.end(), [&](const auto& o) { return o.target == s; });
    };
    kit::WeaponBehavior* weapon = nullptr;
    if (auto inv = player->Weapons()) weapon = inv->CurrentWeaponBehavior().get();
    kit::SniperAim* sniper = player->GetComponent<kit::SniperAim>().get();
    const double now = time().unscaledTimeAsDouble();
    const bool photo = snap || (weapon && weapon->photoCamera);
    // Whether the straight line from the eye reaches `point` on the character unobstructed.
    const GameObject* weaponsObj = player->weaponObj ? player->weaponObj.get() : nullptr;
    auto reaches = [&](const kit::CharacterHealth& h, Vec3 point) {
        Vec3 to = point - eye;
        auto hit = kit::CastShot(eye, to.normalized(), to.magnitude() + 1, player->gameObject(), weaponsObj);
        return hit && hit->transform && &hit->transform->root().gameObject() == &h.transform().root().gameObject();
    };
    // A picture wants the body in the middle of the frame; a shot goes for the head, which drops
    // anyone with one hit of most guns, or for the body when only that shows over the cover.
    // Second: whether the chosen point is in sight.
    auto aimPoint = [&](const kit::CharacterHealth& h) -> std::pair<Vec3, bool> {
        std::vector<const char*> parts =
            photo ? std::vector<const char*>{"Torso"} : std::vector<const char*>{"Head", "Torso"};
        std::optional<Vec3> first;
        for (const char* name : parts)
            if (engine::Transform* part = h.transform().Find(name)) {
                if (!first) first = part->position();
                if (reaches(h, part->position())) return {part->position(), true};
            }
        Vec3 p = first ? *first : h.transform().position();
        return {p, !first && reaches(h, p)};
    };
    auto inSight = [&](const kit::CharacterHealth& h) { return aimPoint(h).second; };
    // Someone shooting at the player is answered first (not with the photo camera); then the
    // objectives, those in sight before those behind cover.
    const GameObject& me = player->transform().root().gameObject();
    auto threatens = [&](const kit::CharacterHealth& h) {
        for (auto& c : h.gameObject().components())
            if (auto* brain = dynamic_cast<kit::NpcBrain*>(c.get()))
                return brain->target && &brain->target->root().gameObject() == &me;
        return false;
    };
    kit::CharacterHealth* target = nullptr;
    float best = Mathf::Infinity;
    for (auto& h : engine().FindObjectsOfType<kit::CharacterHealth>()) {
        if (!h || h->dead || !h->isActiveAndEnabled()) continue;
        bool wanted = isWanted(h->gameObject().name);
        bool threat = !photo && !wanted && threatens(*h);
        if (!wanted && !threat) continue;
        float d = Vec3::Distance(h->transform().position(), eye);
        bool seen = inSight(*h);
        // Rank: threats in sight, objectives in sight, objectives behind cover (threats behind
        // cover are left alone).
        if (threat && !seen) continue;
        float score = d + (threat ? 0 : 10000) + (seen ? 0 : 20000);
        if (score < best) {
            best = score;
            target = h.get();
        }
    }
    if (!target) {
        // Objectives met by picking something up: walk up to the nearest such item, look at it
        // and press the use key.
        GameObject* item = nullptr;
        float nearestItem = kSearchRadius;
        for (GameObject* o : engine().FindGameObjectsWithTag("PickUp")) {
            if (!o || !o->activeInHierarchy() || !isWanted(o->name)) continue;
            float d = Vec3::Distance(o->transform().position(), eye);
            if (d < nearestItem) {
                nearestItem = d;
                item = o;
            }
        }
        if (item) {
            ReleaseKeys();
            if (lastTarget_ != "item:" + item->name) {
                lastTarget_ = "item:" + item->name;
                Log("Bot: going for " + item->name);
            }
            Vec3 to = item->transform().position() - eye;
            float flat = std::sqrt(to.x * to.x + to.z * to.z);
            float dYaw = Mathf::DeltaAngle(look->rotationX, std::atan2(to.x, to.z) * Mathf::Rad2Deg);
            float dPitch = std::atan2(to.y, flat) * Mathf::Rad2Deg - look->appliedPitch();
            input->SetScriptedLook(Mathf::Clamp(dYaw, -maxStep, maxStep) / perPixel,
                                   (look->invertY ? -1.0f : 1.0f) * Mathf::Clamp(dPitch, -maxStep, maxStep) / perPixel);
            if (nearestItem > player->useRange * 0.8f) {
                if (std::fabs(dYaw) < 20) input->SetScriptedMove(0, flat > 1.0f ? 1.0f : 0.0f);
                if (std::fabs(dYaw) < 20 && flat > 1.0f)
                    HopWhenStuck(player->transform().position(), now,
                                 sniper ? sniper->bindings.KeyFor(kit::Action::Jump) : Key::Space);
            } else if (std::fabs(dYaw) < 5 && std::fabs(dPitch) < 5 && now >= nextShot_) {
                Key use = sniper ? sniper->bindings.KeyFor(kit::Action::Use) : Key::F;
                if (use != Key::None) {
                    Log("Bot: pick up " + item->name);
                    engine().input.InjectKey(use, true);
                    tapKey_ = use;
                }
                nextShot_ = now + 0.5;
            }
            return;
        }
        // None in sight: the rest wait somewhere ahead (behind the hedges, in a house). Walk towards
        // the nearest one still hidden, as a player goes looking; far-off namesakes belong to other
        // quests.
        ReleaseKeys();
        GameObject* hidden = nullptr;
        float nearest = kSearchRadius;
        for (auto& h : engine().FindObjectsOfType<kit::CharacterHealth>(true)) {
            if (!h || h->dead || h->isActiveAndEnabled() || !isWanted(h->gameObject().name)) continue;
            float d = Vec3::Distance(h->transform().position(), eye);
            if (d < nearest) {
                nearest = d;
                hidden = &h->gameObject();
            }
        }
        if (!hidden) return;
        Vec3 to = hidden->transform().position() - eye;
        float dYaw = Mathf::DeltaAngle(look->rotationX, std::atan2(to.x, to.z) * Mathf::Rad2Deg);
        input->SetScriptedLook(Mathf::Clamp(dYaw, -maxStep, maxStep) / perPixel, 0);
        if (std::fabs(dYaw) < 20) {
            input->SetScriptedMove(0, 1);
            HopWhenStuck(player->transform().position(), now,
                         sniper ? sniper->bindings.KeyFor(kit::Action::Jump) : Key::Space);
        }
        if (lastTarget_ != "search") {
            lastTarget_ = "search";
            Log("Bot: looking for " + hidden->name);
        }
        return;
    }
    if (target->gameObject().name != lastTarget_) {
        lastTarget_ = target->gameObject().name;
        Log("Bot: aiming at " + lastTarget_);
    }
    auto [point, clear] = aimPoint(*target);
    // Everyone left is behind cover: where the quest offers a second firing position, go over to
    // it (the keypad keys glide the player between the two) and look again from there.
    if (clear) {
        lastSeen_ = now;
    } else if (now - lastSeen_ > 4 && now >= nextSwitch_) {
        if (GameObject* mover = engine().Find("FiringPositionMover"); mover && mover->activeInHierarchy()) {
            Key side = leftNext_ ? Key::Keypad4 : Key::Keypad6;
            leftNext_ = !leftNext_;
            Log(std::string("Bot: no target in sight, moving to the ") + (side == Key::Keypad4 ? "left" : "right") +
                " firing position");
            engine().input.InjectKey(side, true);
            tapKey_ = side;
            nextSwitch_ = now + 8;
        }
    }

    // Kill quests: look through the scope and hold the breath so the view stays still.
    const bool scope = !photo && weapon;
    HoldKey(sniper ? sniper->bindings.KeyFor(kit::Action::Aim) : Key::Mouse1, scope, aimKey_);
    HoldKey(sniper ? sniper->bindings.KeyFor(kit::Action::HoldBreath) : Key::LeftControl, scope && player->zoomed,
            breathKey_);
    if (!player->zoomed) zoomedSince_ = now;

    engine::Transform& aimFrom =
        weapon && !photo && weapon->AimTransform() ? *weapon->AimTransform() : cam->transform();
    Vec3 origin = aimFrom.position();
    // Lead a moving target (or a moving shooter) by where it will be when the shot lands.
    float dt = time().deltaTime();
    Vec3 relative = point - origin;
    if (leadTarget_ == &target->gameObject() && dt > 0) {
        Vec3 velocity = (relative - lastRelative_) / dt;
        float flight =
            sniper && weapon && sniper->Ballistic(*weapon)
                ? relative.magnitude() / (weapon->muzzleSpeed > 0 ? weapon->muzzleSpeed : sniper->muzzleSpeed)
                : 0;
        point = point + velocity * (flight + dt);
    }
    leadTarget_ = &target->gameObject();
    lastRelative_ = relative;
    Vec3 want = (point - origin).normalized();
    // A rifle's bullet falls and drifts: hold over so that its arc passes through the point.
    if (scope && sniper && sniper->Ballistic(*weapon))
        want = kit::AimThroughArc(sniper->ShotFor(*weapon, origin, want), point).normalized();
    Vec3 fwd = aimFrom.forward();
    auto yawOf = [](Vec3 v) { return std::atan2(v.x, v.z) * Mathf::Rad2Deg; };
    auto pitchOf = [](Vec3 v) { return std::atan2(v.y, std::sqrt(v.x * v.x + v.z * v.z)) * Mathf::Rad2Deg; };
    float dYaw = Mathf::DeltaAngle(yawOf(fwd), yawOf(want));
    float dPitch = pitchOf(want) - pitchOf(fwd);
    // The player's invert-look setting turns the vertical input round; the bot's hand follows it.
    float pitchSign = look->invertY ? -1.0f : 1.0f;
    input->SetScriptedLook(Mathf::Clamp(dYaw, -maxStep, maxStep) / perPixel,
                           pitchSign * Mathf::Clamp(dPitch, -maxStep, maxStep) / perPixel);

    // Fire once the aim is off by less than a hand's width at the target's distance.
    float distance = Vec3::Distance(point, origin);
    float errorDeg = std::sqrt(dYaw * dYaw + dPitch * dPitch);
    float tolerance = std::atan2(photo ? 0.12f : 0.06f, std::max(distance, 1.0f)) * Mathf::Rad2Deg;
    if (errorDeg > std::min(fireCone, tolerance) || now < nextShot_) return;
    if (photo) {
        // The picture counts when the middle of the frame is on the character: look before pressing.
        physics::RaycastHit hit;
        const Transform& t = cam->transform();
        if (!physics::Physics::Raycast(t.position(), t.forward(), hit, 500, physics::kDefaultRaycastLayers) ||
            !hit.collider || &hit.collider->gameObject().transform().root().gameObject() != &target->gameObject())
            return;
        if (!snap) return;
        Log("Bot: photograph " + lastTarget_);
        snap->Click();
        nextShot_ = now + 1.1;
        return;
    }
    if (!player->zoomed || now - zoomedSince_ < 0.4) return;  // let the scope settle
    if (!clear) return;                                       // wait for it to step out of cover
    Log("Bot: fire at " + lastTarget_);
    input->ScriptedFire();
    nextShot_ = now + std::max(0.6f, weapon->fireRate + 0.2f);
}

void DemoBot::Update() {
    // A tapped key goes up the frame after it went down.
    if (tapKey_ != Key::None) {
        engine().input.InjectKey(tapKey_, false);
        tapKey_ = Key::None;
    }
    double now = time().unscaledTimeAsDouble();
    const std::string& scene = scenes().activeScene();
    bool inMission = scene == "MainScene";
    if (scene != scene_) {
        scene_ = scene;
        lastSeen_ = now;
        leadTarget_ = nullptr;  // compared only, never followed: a new scene starts the lead afresh
        tried_.clear();
        saidStuck_ = false;
    }
    if (now >= nextThink_) {
        nextThink_ = now + thinkInterval;
        if (HandleAd()) return;
        if (scene == "MainMenu")
            MainMenu();
        else if (scene == "InAppPurchase")
            Shop();
        else if (scene == "CrazyLevelScene")
            LevelSelection();
        else if (inMission && ui::Modal::Top(engine()))
            ClickForward();
        // "Loading" needs nothing: it hands over by itself.
    }
    if (inMission && !time().paused() && !ui::Modal::Top(engine()))
        Aim();
    else
        ReleaseKeys();
}

}  // namespace app
