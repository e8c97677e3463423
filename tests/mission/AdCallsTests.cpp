// The mission's banner and interstitial requests reach the ad layer's single instance when there
// is one, in the order the screens make them, and cost nothing when there is none.
#include "MissionScene.h"
#include "mission/AdCalls.h"
#include "platform/services/AdService.h"

namespace missiontest {
namespace {

// Stands in for the ad layer: records every request by name.
class RecordingAds : public services::AdService {
public:
    std::vector<std::string> calls;
    bool failTopBanner = false;
    void Record(std::string_view name) { calls.emplace_back(name); }
    void ShowTopBanner() override {
        if (failTopBanner) throw ScriptError("no banner loaded");
        Record("ShowTopBanner");
    }
    void HideTopBanner() override { Record("HideTopBanner"); }
    void ShowNativeBanner() override { Record("ShowNativeBanner"); }
    void HideNativeBanner() override { Record("HideNativeBanner"); }
    void ShowAdmobInterstial() override { Record("ShowAdmobInterstial"); }
    void ShowAdmobRewardedVideo() override { Record("ShowAdmobRewardedVideo"); }
    bool lastVideoEarned() const override { return false; }
    bool fullScreenAdShowing() const override { return false; }
};

class Ads : public MissionScene {
protected:
    std::unique_ptr<RecordingAds> ads = std::make_unique<RecordingAds>();
    void SetUp() override {
        MissionScene::SetUp();
        services::AdService::SetInstance(ads.get());
        Load(4);
        Frames(1);
    }
    void TearDown() override {
        services::AdService::SetInstance(nullptr);
        MissionScene::TearDown();
    }
};

TEST_F(Ads, EachScreenAsksForItsBanners) {
    // The mission-info popup opened at start.
    EXPECT_EQ(ads->calls, (std::vector<std::string>{"ShowNativeBanner", "HideTopBanner"}));
    struct Case {
        const char* op;
        std::vector<std::string> calls;
    };
    for (const Case& c : {Case{"StartOk", {"HideNativeBanner", "ShowTopBanner", "ShowAdmobInterstial"}},
                          Case{"watchVideo", {"HideNativeBanner", "ShowTopBanner", "ShowAdmobRewardedVideo"}},
                          Case{"OnFailed", {"ShowNativeBanner", "HideTopBanner"}},
                          Case{"Home", {"HideNativeBanner", "ShowAdmobInterstial"}}}) {
        ads->calls.clear();
        InvokeOperation(lm(), c.op, {});
        EXPECT_EQ(ads->calls, c.calls) << c.op;
    }
}

TEST_F(Ads, AFailingAdLayerNeverCutsAMissionStepShort) {
    expectErrors = true;
    ads->failTopBanner = true;
    lm().StartOk();
    EXPECT_EQ(ads->calls, (std::vector<std::string>{"ShowNativeBanner", "HideTopBanner", "HideNativeBanner",
                                                    "ShowAdmobInterstial"}));
    EXPECT_TRUE(HasEvent("Level Play4"));  // the step after the failed request still ran
    EXPECT_TRUE(log->HasSubstring(LogLevel::Error, "no banner loaded"));
}

TEST_F(MissionScene, WithoutAnAdLayerTheRequestsDoNothing) {
    Load(4);
    Frames(1);
    EXPECT_FALSE(AdCalls::Available());
    StartPlay();
    EXPECT_TRUE(HasEvent("Level Play4"));
}

}  // namespace
}  // namespace missiontest
