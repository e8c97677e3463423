#pragma once
// Loads the real "MainScene" file into a headless engine with every module the mission uses, and
// drives it at a fixed frame time.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "ads/AdsSetup.h"
#include "combat/CombatSetup.h"
#include "enemies/EnemiesSetup.h"
#include "frontend/FrontendSetup.h"
#include "mission/GuiFunctions.h"
#include "mission/LevelManager.h"
#include "mission/LevelMission.h"
#include "mission/MissionSetup.h"
#include "mission/MissionTypes.h"
#include "platform/audio/AudioSetup.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineInternal.h"
#include "platform/kit/KitSetup.h"
#include "platform/kit/PlayerController.h"
#include "platform/kit/PlayerInput.h"
#include "platform/nav/NavWorld.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/RenderSetup.h"
#include "platform/services/Analytics.h"
#include "platform/touch/TouchControls.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiSetup.h"
#include "tests/common/AssetEngine.h"
#include "tests/common/FrameStepping.h"

namespace missiontest {

using namespace engine;
using namespace physics;
using namespace mission;

inline void RegisterEverything() {
    ui::Register();
    audio::Register();
    render::Register();
    physics::Register();
    kit::Register();
    touch::Register();
    nav::Register();  // the quests' people walk on the navigation mesh
    mission::Register();
    // The real scene files carry components of every game folder.
    enemies::Register();
    combat::Register();
    frontend::Register();
    ads::Register();
}

class MissionScene : public ::testing::Test {
protected:
    std::unique_ptr<Engine> e;
    std::unique_ptr<LogCapture> log;
    std::unique_ptr<services::AnalyticsCapture> analytics;
    float dt = 1.0f / 60.0f;
    bool expectErrors = false;

    void SetUp() override {
        RegisterEverything();
        LevelManager::SkipCounter = 0;
        GuiFunctions::SkipCounter = 0;
        log = std::make_unique<LogCapture>();
        analytics = std::make_unique<services::AnalyticsCapture>();
        e = testsupport::MakeAssetEngine();
        physics::Install(*e);
        nav::Install(*e);
        for (const char* name : {"MainMenu", "InAppPurchase", "CrazyLevelScene", "Loading", "MainScene"})
            e->scenes.RegisterFile(name, e->assetsDir + "/scenes/" + name + ".json");
    }
    void TearDown() override {
        // The real scene runs clean: any error the test did not ask for is a wiring fault.
        if (!expectErrors) {
            EXPECT_EQ(log->CountLevel(LogLevel::Error), 0) << Errors();
        }
        e.reset();
        analytics.reset();
        log.reset();
    }

    // Loads "MainScene" with the tutorial done and `quest` saved. `before` may change the scene
    // before its first frame (the controller's Start).
    void Load(int quest, int tutorial = 1, const std::function<void()>& before = {}) {
        e->prefs.SetInt("Quest", quest);
        e->prefs.SetInt("Tutorial", tutorial);
        const int errorsBefore = log->CountLevel(LogLevel::Error);
        ASSERT_TRUE(engine::EngineInternal::LoadNow(*e, "MainScene"));
        ASSERT_EQ(log->CountLevel(LogLevel::Error), errorsBefore) << Errors();
        if (before) before();
    }
    // Replaces quest `q` of the table with the given objectives.
    void SetQuest(int q, std::vector<Objective> objectives, bool restricted = false) {
        auto& m = *Find("GameManager")->GetComponent<LevelMission>();
        At(m.levels, q).objectives = std::move(objectives);
        At(m.levels, q).restrictTarget = restricted;
    }

    void Frames(int n) { testsupport::StepFrames(*e, n, dt); }
    void Run(float seconds) { testsupport::StepSeconds(*e, seconds, dt); }

    GameObject* Find(const std::string& path) const {
        GameObject* o = e->FindPath(path);
        if (!o) ADD_FAILURE() << "no object " << path;
        return o;
    }
    bool Active(const std::string& path) const {
        GameObject* o = Find(path);
        return o && o->activeInHierarchy();
    }
    LevelManager& lm() const { return *Find("GameManager")->GetComponent<LevelManager>(); }
    kit::PlayerController& pc() const { return *Find("Player")->GetComponent<kit::PlayerController>(); }
    // Clicks a button the way the runner's `click` does; false when the button refused.
    bool Click(const std::string& path) {
        auto b = Find(path)->GetComponent<ui::Button>();
        if (!b) {
            ADD_FAILURE() << path << " has no button";
            return false;
        }
        return b->Click();
    }
    void Press(Key k) {
        e->input.InjectKey(k, true);
        Frames(1);
        e->input.InjectKey(k, false);
        Frames(1);
    }
    // Confirms the mission-info popup and lets the request flags settle.
    void StartPlay() {
        ASSERT_TRUE(Active("PopupCanvas/InfoPopUp"));
        ASSERT_TRUE(Click("PopupCanvas/InfoPopUp/Ok"));
        Frames(2);
    }
    std::string Errors() const {
        std::string s;
        for (auto& l : log->Texts(LogLevel::Error)) s += l + "\n";
        return s;
    }
    int Coins() const { return e->prefs.GetInt("TotalScore"); }
    bool HasEvent(const std::string& name) const {
        for (auto& ev : analytics->events())
            if (ev == name) return true;
        return false;
    }
};

}  // namespace missiontest
