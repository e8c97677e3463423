#include "Bot.h"

#include <array>
#include <algorithm>
#include <cctype>
#include <cmath>

#include "platform/kit/CharacterHealth.h"
#include "platform/kit/LookController.h"
#include "platform/kit/PlayerInput.h"
#include "platform/ui/Button.h"
#include "platform/ui/Modal.h"

namespace app {

using namespace engine;

namespace {

// Forward buttons in the order a player would pick them.
constexpr std::array<const char*, 9> kForward = {"Ok", "OK", "Next", "Continue", "Play", "Start", "Yes", "Skip", "Restart"};

int Rank(const std::string& name) {
    for (std::size_t i = 0; i < kForward.size(); ++i)
        if (name.find(kForward[i]) != std::string::npos) return static_cast<int>(i);
    return -1;
}

}  // namespace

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
        if (!b || !b->isActiveAndEnabled() || ui::Modal::Blocking(b->gameObject())) continue;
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

void DemoBot::Aim() {
    auto look = engine().FindObjectOfType<kit::LookController>();
    auto input = engine().FindObjectOfType<kit::PlayerInput>();
    if (!look || !input) return;
    Vec3 eye = look->transform().position();
    // Open objectives first: in a restricted quest a stray kill fails the mission.
    std::vector<std::string> wanted;
    if (GameObject* gm = engine().FindPath("GameManager"))
        if (Component* lm = gm->GetComponentByType("LevelManager")) {
            json f = SaveFields(*lm);
            if (f.contains("target") && f.contains("Amount") && f["target"].is_array() && f["Amount"].is_array())
                for (std::size_t i = 0; i < f["target"].size() && i < f["Amount"].size(); ++i)
                    if (f["target"][i].is_string() && f["Amount"][i].is_number() && f["Amount"][i].get<int>() > 0)
                        wanted.push_back(f["target"][i].get<std::string>());
        }
    auto isWanted = [&](const std::string& name) {
        std::string stripped;
        for (char c : name)
            if (!std::isspace(static_cast<unsigned char>(c))) stripped += c;
        return std::find(wanted.begin(), wanted.end(), stripped) != wanted.end();
    };
    // Every objective done: hold fire while the mission closes.
    if (wanted.empty()) return;
    kit::CharacterHealth* target = nullptr;
    float best = Mathf::Infinity;
    for (auto& h : engine().FindObjectsOfType<kit::CharacterHealth>()) {
        if (!h || h->dead || !h->isActiveAndEnabled()) continue;
        if (!isWanted(h->gameObject().name)) continue;
        float d = Vec3::Distance(h->transform().position(), eye);
        if (d < best) {
            best = d;
            target = h.get();
        }
    }
    if (!target) return;
    if (target->gameObject().name != lastTarget_) {
        lastTarget_ = target->gameObject().name;
        Log("Bot: aiming at " + lastTarget_);
    }
    // Chest height of a standing figure.
    Vec3 to = target->transform().position() + Vec3{0, 1.2f, 0} - eye;
    float wantYaw = std::atan2(to.x, to.z) * Mathf::Rad2Deg;
    float wantPitch = std::atan2(to.y, std::sqrt(to.x * to.x + to.z * to.z)) * Mathf::Rad2Deg;
    float dYaw = Mathf::DeltaAngle(look->rotationX, wantYaw);
    float dPitch = wantPitch - look->appliedPitch();
    float maxStep = turnSpeed * time().unscaledDeltaTime();
    dYaw = Mathf::Clamp(dYaw, -maxStep, maxStep);
    dPitch = Mathf::Clamp(dPitch, -maxStep, maxStep);
    float perPixel = look->degreesPerPixel * std::max(look->sensitivity, 0.01f);
    input->SetScriptedLook(dYaw / perPixel, dPitch / perPixel);
    double now = time().unscaledTimeAsDouble();
    if (std::fabs(Mathf::DeltaAngle(look->rotationX, wantYaw)) < fireCone &&
        std::fabs(wantPitch - look->appliedPitch()) < fireCone && now >= nextShot_) {
        input->ScriptedFire();
        nextShot_ = now + 0.6;
    }
}

void DemoBot::Update() {
    double now = time().unscaledTimeAsDouble();
    bool inMission = scenes().activeScene() == "MainScene";
    if (now >= nextThink_) {
        nextThink_ = now + thinkInterval;
        bool popup = ui::Modal::Top(engine()) != nullptr;
        if (popup || !inMission) {
            if (ClickForward()) {
                stuckSince_ = -1;
            } else if (!inMission) {
                // A screen with no way forward the bot knows: go to the mission.
                if (stuckSince_ < 0) stuckSince_ = now;
                if (now - stuckSince_ > 2.0) {
                    Log("Bot: no way forward from " + scenes().activeScene() + ", starting the mission");
                    stuckSince_ = -1;
                    scenes().LoadScene("MainScene");
                }
            }
        }
    }
    if (inMission && !time().paused() && !ui::Modal::Top(engine())) Aim();
}

}  // namespace app
