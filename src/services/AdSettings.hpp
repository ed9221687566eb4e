#pragma once
// Advertising account settings and the local provider's behaviour, read from
// assets/settings/ads.json and overridable by the environment (LASTBAR_ADS=on|off|fail:0.3)
// so testers can exercise unfilled adverts.
#include <string>

namespace lb {

struct AdSettings {
    std::string appId;          // 32 hexadecimal digits
    std::string interstitialUnit;
    std::string rewardedUnit;
    std::string bannerUnit;     // the network's public test unit by default
    bool enabled = true;        // off: nothing ever loads
    float failureRate = 0;      // 0..1: share of loads that fail (testing)
    float loadSeconds = 1.0f;   // how long a load takes in a windowed run (headless: at once)
    float interstitialCloseAfter = 3.0f; // seconds before the close button appears
    float rewardedSeconds = 5.0f;        // length of the rewarded card's countdown

    static const AdSettings& Get();
    static AdSettings Load(const std::string& file, std::string* error = nullptr);
    static void Override(const AdSettings& s); // tests
    static void ApplyEnvironment(AdSettings& s, const char* value);
};

} // namespace lb
