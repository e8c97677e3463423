// The ad layer's cost per frame, and the hand-over of a network event to the main thread.
//   build/<release>/bench/ads/ads_bench
#include <benchmark/benchmark.h>

#include <memory>

#include "ads/AdsSetup.h"
#include "ads/MediationManager.h"
#include "ads/TestAdView.h"
#include "platform/engine/Engine.h"
#include "platform/services/AdNetwork.h"
#include "platform/services/AdUnit.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiSetup.h"

using namespace engine;

namespace {

services::AdSettings Settings() {
    services::AdSettings s;
    s.applicationId = "bench-app";
    s.bannerId = "bench-banner";
    s.rectangleId = "bench-rect";
    s.interstitialId = "bench-inter";
    s.rewardedVideoId = "bench-video";
    s.latency = 0;
    return s;
}

struct Scene {
    std::unique_ptr<LogCapture> quiet = std::make_unique<LogCapture>();
    std::shared_ptr<services::AdNetwork> network = std::make_shared<services::AdNetwork>(Settings());
    std::unique_ptr<Engine> e;
    ads::MediationManager* layer = nullptr;
    Scene() {
        ui::Register();
        ads::Register();
        services::AdNetwork::SetShared(network);
        e = std::make_unique<Engine>();
        ui::Install(*e);
        GameObject& o = e->CreateObject("AdLayer");
        o.AddComponent<ui::Canvas>();
        o.AddComponent<ads::MediationManager>();
        o.AddComponent<ads::TestAdView>();
        for (int i = 0; i < 3; ++i) e->Frame(1.0f / 60.0f);
        layer = ads::MediationManager::Instance.get();
        layer->ShowTopBanner();
        e->Frame(1.0f / 60.0f);
    }
    ~Scene() {
        e.reset();
        services::AdNetwork::SetShared(nullptr);
    }
};

// A frame with every placement loaded and the banner up, no event due.
void BM_AdLayerIdleFrame(benchmark::State& state) {
    Scene s;
    for (auto _ : state) s.e->Frame(1.0f / 60.0f);
}
BENCHMARK(BM_AdLayerIdleFrame);

// An interstitial shown and closed: its opening and closed events cross to the worker thread and
// back through the queue, the closed handler requests the next one, whose load answers at once.
// Three frames per round trip.
void BM_InterstitialRoundTrip(benchmark::State& state) {
    Scene s;
    for (auto _ : state) {
        s.layer->ShowAdmobInterstial();
        s.e->Frame(1.0f / 60.0f);  // opening delivered
        s.network->showing()->Close();
        s.e->Frame(1.0f / 60.0f);  // closed delivered, next load asked
        s.e->Frame(1.0f / 60.0f);  // next one loaded
        if (!s.layer->interstitial->IsLoaded()) state.SkipWithError("the next interstitial did not load");
    }
}
BENCHMARK(BM_InterstitialRoundTrip)->Unit(benchmark::kMicrosecond);

}  // namespace
