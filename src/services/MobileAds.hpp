#pragma once
// The advertising provider behind GoogleMobileAdsController: a local stand-in for the phone
// advertising SDK with the calls the game makes. By default it shows "house adverts" of
// this game's own art; settings turn adverts off or make a share of loads fail. In
// headless runs loads complete at once and Show completes at once, so nothing waits.
#include "services/AdRequest.hpp"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace lb {

class AdEvent {
public:
    using Handle = std::uint64_t;
    // The handle removes this handler again: an event that outlives its subscribers (the
    // rewarded video lives across scenes) must not keep theirs.
    Handle Add(std::function<void()> fn) {
        handlers_.push_back({++last_, std::move(fn)});
        return last_;
    }
    void Remove(Handle h) {
        handlers_.erase(std::remove_if(handlers_.begin(), handlers_.end(), [h](const auto& e) { return e.first == h; }),
                        handlers_.end());
    }
    void Clear() { handlers_.clear(); }
    void Fire() const {
        const auto copy = handlers_;
        for (const auto& h : copy) h.second();
    }
    size_t size() const { return handlers_.size(); }

private:
    std::vector<std::pair<Handle, std::function<void()>>> handlers_;
    Handle last_ = 0;
};

namespace MobileAds {
void Initialize(const std::string& appId);
const std::string& appId();
int initializeCount();
// Whether shows complete at once (headless, or a scripted run in a window) or open a card
// the player closes.
bool InstantShows();
void SetInstantShows(bool instant); // tests
} // namespace MobileAds

enum class AdLoadState { None, Loading, Loaded, Failed, Shown, Destroyed };

// Where one advert's load stands. A load settles after the provider's delay (at once
// headless), failing at the configured rate; it fires the owner's loaded or failed event.
class AdLoad {
public:
    AdLoad(const AdEvent& loaded, const AdEvent& failed) : loaded_(loaded), failed_(failed) {}
    void Begin();
    // Settles a load whose time has come; true when the advert is ready to show.
    bool Ready();
    AdLoadState state = AdLoadState::None;

private:
    const AdEvent& loaded_;
    const AdEvent& failed_;
    double readyAt_ = 0;
    bool willFail_ = false;
};

class InterstitialAd {
public:
    explicit InterstitialAd(std::string unitId);
    ~InterstitialAd();
    void LoadAd(const AdRequest& request);
    bool IsLoaded() { return load_.Ready(); }
    void Show();
    void Destroy() { load_.state = AdLoadState::Destroyed; }
    const std::string& unitId() const { return unit_; }
    AdLoadState state() const { return load_.state; }

    AdEvent OnAdLoaded, OnAdFailedToLoad, OnAdOpening, OnAdClosed, OnAdLeavingApplication;

private:
    std::string unit_;
    AdLoad load_{OnAdLoaded, OnAdFailedToLoad};
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

class RewardBasedVideoAd {
public:
    static RewardBasedVideoAd& Instance();
    void LoadAd(const AdRequest& request, const std::string& unitId);
    bool IsLoaded() { return load_.Ready(); }
    void Show();
    AdLoadState state() const { return load_.state; }
    const std::string& unitId() const { return unit_; }

    AdEvent OnAdLoaded, OnAdFailedToLoad, OnAdOpening, OnAdStarted, OnAdRewarded, OnAdClosed,
        OnAdLeavingApplication;

    // The card calls these.
    void CardFinished(); // ran to the end: reward, then closed
    void CardClosedEarly();
    // Back to nothing loaded; the subscribers stay.
    void ResetLoad();
    void ResetForTests();

private:
    std::string unit_;
    AdLoad load_{OnAdLoaded, OnAdFailedToLoad};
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
