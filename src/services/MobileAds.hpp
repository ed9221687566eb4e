#pragma once
// The advertising provider behind GoogleMobileAdsController: a local stand-in for the phone
// advertising SDK with the calls the game makes. By default it shows "house adverts" of
// this game's own art; settings turn adverts off or make a share of loads fail. In
// headless runs loads complete at once and Show completes at once, so nothing waits.
#include "services/AdRequest.hpp"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace lb {

class AdEvent {
public:
    void Add(std::function<void()> fn) { handlers_.push_back(std::move(fn)); }
    void Clear() { handlers_.clear(); }
    void Fire() const {
        const auto copy = handlers_;
        for (const auto& h : copy) h();
    }
    size_t size() const { return handlers_.size(); }

private:
    std::vector<std::function<void()>> handlers_;
};

namespace MobileAds {
void Initialize(const std::string& appId);
const std::string& appId();
int initializeCount();
// Whether shows complete at once (headless) or open a card the player closes.
bool InstantShows();
void SetInstantShows(bool instant); // tests
} // namespace MobileAds

enum class AdLoadState { None, Loading, Loaded, Failed, Shown, Destroyed };

class InterstitialAd {
public:
    explicit InterstitialAd(std::string unitId);
    ~InterstitialAd();
    void LoadAd(const AdRequest& request);
    bool IsLoaded();
    void Show();
    void Destroy();
    const std::string& unitId() const { return unit_; }
    AdLoadState state() const { return state_; }

    AdEvent OnAdLoaded, OnAdFailedToLoad, OnAdOpening, OnAdClosed, OnAdLeavingApplication;

    // The card calls this when the player closes it.
    void CardClosed();

private:
    void Resolve();
    std::string unit_;
    AdLoadState state_ = AdLoadState::None;
    double readyAt_ = 0;
    bool willFail_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

class RewardBasedVideoAd {
public:
    static RewardBasedVideoAd& Instance();
    void LoadAd(const AdRequest& request, const std::string& unitId);
    bool IsLoaded();
    void Show();
    AdLoadState state() const { return state_; }
    const std::string& unitId() const { return unit_; }

    AdEvent OnAdLoaded, OnAdFailedToLoad, OnAdOpening, OnAdStarted, OnAdRewarded, OnAdClosed,
        OnAdLeavingApplication;

    // The card calls these.
    void CardFinished(); // ran to the end: reward, then closed
    void CardClosedEarly();
    void ResetForTests();

private:
    void Resolve();
    std::string unit_;
    AdLoadState state_ = AdLoadState::None;
    double readyAt_ = 0;
    bool willFail_ = false;
};

enum class AdSize { Banner, MediumRectangle, SmartBanner };
enum class AdPosition { Top, Bottom };

class BannerView {
public:
    BannerView(std::string unitId, AdSize size, AdPosition position);
    void LoadAd(const AdRequest& request);
    void Destroy();
    bool destroyed() const { return destroyed_; }
    const std::string& unitId() const { return unit_; }
    AdSize size() const { return size_; }
    AdPosition position() const { return position_; }

    AdEvent OnAdLoaded, OnAdFailedToLoad, OnAdOpening, OnAdClosed, OnAdLeavingApplication;

private:
    std::string unit_;
    AdSize size_;
    AdPosition position_;
    bool destroyed_ = false;
};

} // namespace lb
