#pragma once
// The ad layer on its own: an engine with UI input, a network of the test's own settings, and the
// "AdLayer" root (canvas, MediationManager, TestAdView) built in code, driven at a fixed frame time.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "ads/AdsSetup.h"
#include "ads/MediationManager.h"
#include "ads/TestAdView.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineInternal.h"
#include "platform/engine/SceneLoader.h"
#include "platform/services/AdNetwork.h"
#include "platform/services/AdService.h"
#include "platform/services/AdUnit.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiSetup.h"

namespace adstest {

using namespace engine;
using ads::MediationManager;

// Every id set, an ad answers 0.2 s after its load, a video plays 1 s.
inline services::AdSettings TestSettings() {
    services::AdSettings s;
    s.applicationId = "test-app";
    s.bannerId = "test-banner";
    s.rectangleId = "test-rectangle";
    s.interstitialId = "test-interstitial";
    s.rewardedVideoId = "test-rewarded";
    s.latency = 0.2;
    s.videoSeconds = 1.0;
    return s;
}

class AdLayerScene : public ::testing::Test {
protected:
    std::unique_ptr<Engine> e;
    std::unique_ptr<LogCapture> log;
    std::shared_ptr<services::AdNetwork> network;
    float dt = 0.05f;

    void SetUp() override { Build(TestSettings()); }
    void TearDown() override {
        e.reset();
        log.reset();
        services::AdNetwork::SetShared(nullptr);
        services::AdService::SetInstance(nullptr);
    }

    void Build(const services::AdSettings& settings) {
        ui::Register();
        ads::Register();
        log = std::make_unique<LogCapture>();
        network = std::make_shared<services::AdNetwork>(settings);
        services::AdNetwork::SetShared(network);
        Engine::Options o;
        o.assetsDir = LONGSHOT_ASSETS_DIR;
        e = std::make_unique<Engine>(std::move(o));
        ui::Install(*e);
        e->screenWidth = 1280;
        e->screenHeight = 720;
    }

    GameObject& AddLayer(const std::string& name = "AdLayer") {
        GameObject& o = e->CreateObject(name);
        auto canvas = o.AddComponent<ui::Canvas>();
        canvas->sortingOrder = 1000;
        canvas->referenceResolution = {640, 360};
        canvas->matchWidthOrHeight = 1;
        o.AddComponent<MediationManager>();
        o.AddComponent<ads::TestAdView>();
        return o;
    }
    MediationManager& layer() { return *MediationManager::Instance; }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) e->Frame(dt);
    }
    // Runs frames until `done` holds (at most `limit` frames); false when it never did.
    bool FramesUntil(const std::function<bool()>& done, int limit = 200) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            e->Frame(dt);
        }
        return done();
    }
    int Count(const std::string& line) const { return log->Count(LogLevel::Info, line); }
    // Info lines that are one of the ad layer's handler lines, in order.
    std::vector<std::string> HandlerLines() const {
        std::vector<std::string> out;
        for (auto& t : log->Texts(LogLevel::Info))
            if (t.rfind("Handle", 0) == 0) out.push_back(t);
        return out;
    }
    bool Click(const std::string& path) {
        GameObject* o = e->Find(path);
        if (!o) return false;
        auto b = o->GetComponent<ui::Button>();
        return b && b->Click();
    }
};

}  // namespace adstest
