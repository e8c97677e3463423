/*
 * Each test gets a fresh engine, and SetUp puts the process-wide state (clock, ad service,
 * listener volume, logo flag) at known values before the engine is made. A test usually writes its
 * saved keys, calls Load, advances with Frames or Run, then looks objects up by path to click them
 * or read their state. Engine time moves with the frames, while the pinned clock moves when a test
 * sets or advances it. TearDown fails a test that logged an error, unless the test set
 * expectErrors.
 */
#pragma once
// Loads the real menu scene files into a headless engine and drives them at a fixed frame time.
// The clock is pinned, so rewards are checked against exact moments; a fake ad layer records the
// calls the screens make and plays a video's outcome on demand.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ads/AdsSetup.h"
#include "frontend/FrontendSetup.h"
#include "frontend/TimeReward.h"
#include "frontend/vidmngr.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSetup.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineInternal.h"
#include "platform/fx/FxSetup.h"
#include "platform/kit/KitSetup.h"
#include "platform/render/RenderSetup.h"
#include "platform/services/AdService.h"
#include "platform/services/Analytics.h"
#include "platform/services/Clock.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSetup.h"
#include "tests/common/AssetEngine.h"

namespace frontendtest {

using namespace engine;

class FakeAds : public services::AdService {
public:
    std::vector<std::string> calls;
    // Set by hand in the tests: recording a call leaves showing and earned as they were, so a
    // video opens and closes exactly when the test says.
    bool showing = false;
    bool earned = false;
    void ShowTopBanner() override { calls.push_back("ShowTopBanner"); }
    void HideTopBanner() override { calls.push_back("HideTopBanner"); }
    void ShowNativeBanner() override { calls.push_back("ShowNativeBanner"); }
    void HideNativeBanner() override { calls.push_back("HideNativeBanner"); }
    void ShowAdmobInterstial() override { calls.push_back("ShowAdmobInterstial"); }
    void ShowAdmobRewardedVideo() override { calls.push_back("ShowAdmobRewardedVideo"); }
    bool lastVideoEarned() const override { return earned; }
    bool fullScreenAdShowing() const override { return showing; }
    // Matches the whole name, and counts from the last time the test cleared calls.
    int Count(const std::string& call) const {
        int n = 0;
        for (auto& c : calls) n += c == call;
        return n;
    }
};

// 2026-06-15 12:00:00 local time: far from any clock change.
inline double Noon() { return *services::Clock::FromLocal({2026, 6, 15, 12, 0, 0}); }

class FrontendScene : public ::testing::Test {
protected:
    std::unique_ptr<Engine> e;
    std::unique_ptr<LogCapture> log;
    std::unique_ptr<services::AnalyticsCapture> analytics;
    FakeAds ads;
    // At this step 3.2 seconds of Run is 192 frames.
    float dt = 1.0f / 60.0f;
    // Read in TearDown alone, so a test may set it at any point in its body. Load still refuses
    // errors that appear during the load itself.
    bool expectErrors = false;

    void SetUp() override {
        ui::Register();
        audio::Register();
        render::Register();
        kit::Register();  // the settings panel is the kit's
        fx::Register();   // the town behind the main menu has chimney smoke
        frontend::Register();
        ads::Register();
        // A static flag that outlives the engine: a test that pressed Play leaves it false, and
        // the next one would then miss the intro.
        frontend::vidmngr::allowLogo = true;
        services::Clock::SetFixed(Noon());
        services::AdService::SetInstance(&ads);
        audio::AudioListener::SetVolume(1);
        // Made before the engine, so that errors logged while the engine is being built count as
        // well.
        log = std::make_unique<LogCapture>();
        analytics = std::make_unique<services::AnalyticsCapture>();
        e = testsupport::MakeAssetEngine();
        for (const char* name : {"MainMenu", "InAppPurchase", "CrazyLevelScene", "Loading"})
            e->scenes.RegisterFile(name, e->assetsDir + "/scenes/" + name + ".json");
        // The mission itself is not under test here: a stand-in scene takes its name.
        e->scenes.Register("MainScene", [](Engine& en) { en.CreateObject("GameManager"); });
    }
    void TearDown() override {
        if (!expectErrors) {
            EXPECT_EQ(log->CountLevel(LogLevel::Error), 0) << Errors();
        }
        // The engine goes first, while the fake ads, the pinned clock and the log its components
        // may use are still in place. The ad pointer is cleared next because the fake dies with
        // the fixture.
        e.reset();
        services::AdService::SetInstance(nullptr);
        services::Clock::UseSystem();
        audio::AudioListener::SetVolume(1);
        analytics.reset();
        log.reset();
    }

    void Load(const std::string& scene) {
        // Compared with the count before the load rather than with zero, so a test that has
        // already provoked errors can load another scene.
        const int before = log->CountLevel(LogLevel::Error);
        // A failed ASSERT returns from Load, not from the test that called it; the test body goes
        // on.
        ASSERT_TRUE(EngineInternal::LoadNow(*e, scene));
        // The menu carries the real ad layer; the screens under test talk to the fake one.
        services::AdService::SetInstance(&ads);
        ASSERT_EQ(log->CountLevel(LogLevel::Error), before) << Errors();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) e->Frame(dt);
    }
    // The half rounds to the nearest frame: 0.2 s may divide to just under 12, and plain
    // truncation would then run 11.
    void Run(float seconds) { Frames(static_cast<int>(seconds / dt + 0.5f)); }

    GameObject* Find(const std::string& path) const {
        GameObject* o = e->FindPath(path);
        if (!o) ADD_FAILURE() << "no object " << path;
        return o;
    }
    // A reference cannot stand for "missing", so a wrong path or component throws; gtest catches
    // that and fails the test.
    template <class T>
    T& Get(const std::string& path) const {
        GameObject* o = Find(path);
        if (!o) throw std::runtime_error("no object " + path);
        auto c = o->GetComponent<T>();
        if (!c) throw std::runtime_error(path + " lacks the component");
        return *c;
    }
    // True needs every parent to be active too. A missing object fails the test and reads as
    // inactive.
    bool Active(const std::string& path) const {
        GameObject* o = Find(path);
        return o && o->activeInHierarchy();
    }
    std::string TextOf(const std::string& path) const {
        auto t = Find(path)->GetComponentInChildren<ui::Text>(true);
        return t ? t->text : "<no text>";
    }
    // False can mean a missing button, which also fails the test, or a press the button refused,
    // which tests use to show that a panel blocks it.
    bool Click(const std::string& path) {
        auto b = Find(path)->GetComponent<ui::Button>();
        if (!b) {
            ADD_FAILURE() << path << " has no button";
            return false;
        }
        return b->Click();
    }
    bool Interactable(const std::string& path) const { return Get<ui::Button>(path).interactable; }
    std::string Errors() const {
        std::string s;
        for (auto& l : log->Texts(LogLevel::Error)) s += l + "\n";
        return s;
    }
    // Reads the saved total, not the label on screen, which may lag by a frame.
    int Coins() const { return e->prefs.GetInt("TotalScore"); }
    bool HasEvent(const std::string& name) const {
        for (auto& ev : analytics->events())
            if (ev == name) return true;
        return false;
    }
};

}  // namespace frontendtest
