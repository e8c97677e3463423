#pragma once
// The settings of the offline ad network. The ad unit ids and the application id have no defaults
// in code: they come from the environment or from "ads.json" in the data folder, and the
// environment wins where both give one.
//
//   environment                  ads.json key       meaning
//   LONGSHOT_AD_APP_ID           "applicationId"    the application id; with none nothing loads
//   LONGSHOT_AD_BANNER_ID        "banner"           unit id of the top banner
//   LONGSHOT_AD_RECTANGLE_ID     "rectangle"        unit id of the 300 x 250 rectangle
//   LONGSHOT_AD_INTERSTITIAL_ID  "interstitial"     unit id of the interstitial
//   LONGSHOT_AD_REWARDED_ID      "rewardedVideo"    unit id of the rewarded video
//   LONGSHOT_AD_FILL_RATE        "fillRate"         share of loads that get an ad, 0..1 (1)
//   LONGSHOT_AD_LATENCY          "latency"          seconds from a load to its answer (0.5)
//   LONGSHOT_AD_VIDEO_SECONDS    "videoSeconds"     a rewarded video's length before its reward (5)
//   LONGSHOT_AD_SEED             "seed"             seed of the fill decisions (1)
//
// A value that does not read (a number out of range, a file that is not a JSON object) is logged
// as an error and the default (or nothing, for the ids) is kept.
#include <cstdint>
#include <string>

namespace services {

struct AdSettings {
    std::string applicationId;
    std::string bannerId;
    std::string rectangleId;
    std::string interstitialId;
    std::string rewardedVideoId;
    double fillRate = 1.0;
    double latency = 0.5;
    double videoSeconds = 5.0;
    std::uint64_t seed = 1;

    // Reads "<dataDir>/ads.json" (when dataDir is not empty and the file exists), then the environment.
    static AdSettings Load(const std::string& dataDir);
    // Applies one JSON settings text over `into`; false (and logged, naming `source`) when it does not read.
    static bool ApplyJson(AdSettings& into, const std::string& text, const std::string& source);
};

}  // namespace services
