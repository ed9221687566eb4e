#pragma once
// The advertising component on the camera of every scene: interstitials when a level ends
// or restarts, and the rewarded video that grants an extra life on game over.
#include "platform/Behaviour.hpp"
#include "services/AdRequest.hpp"
#include "services/MobileAds.hpp"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace lb {

class GoogleMobileAdsController final : public Behaviour {
public:
    // Account settings (assets/settings/ads.json), never literals in code.
    std::string myAppId;
    std::unique_ptr<BannerView> bannerView;
    std::unique_ptr<InterstitialAd> interstitialAd;
    RewardBasedVideoAd* rewardBasedVideo = nullptr;
    void* gameOverRewardedAd = nullptr; // never assigned or used

    GoogleMobileAdsController();
    ~GoogleMobileAdsController() override;
    std::string_view TypeName() const override { return "GoogleMobileAdsController"; }
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void RequestIntersticial();
    void ShowInterstitial();
    void Display_RewardBasedVideoAd();
    void RequestRewardBasedVideo();
    void RequestBanner();
    void Destroy_Banner();
    void Display_Banner() {}
    void Destroy_interstitial();
    void Display_Intersticial();
    AdRequest CreateAdRequest() const;
    Routine PreLoadVideoClick(float timeToShow);
    Routine CoExtraLife(float timeToShow);

    void HandleRewardBasedVideoRewarded();

private:
    void Unsubscribe();

    bool subscribed_ = false;
    // This controller's handlers on the rewarded video, which outlives the scene.
    std::vector<std::pair<AdEvent*, AdEvent::Handle>> subscriptions_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace lb
