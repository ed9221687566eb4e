/*
 * Loads and shows a scene's adverts and turns a watched rewarded video into an extra life. Start
 * subscribes to the process-wide video object and asks for a load; its reward event leads to
 * HandleRewardBasedVideoRewarded, which posts the state change. The interstitial and the banner
 * are owned here and built anew by each request. Both teardown paths clear the life flag and drop
 * the subscriptions, since the video object stays behind.
 */
#include "services/GoogleMobileAdsController.hpp"

#include "level/EstadoJuego.hpp"
#include "platform/Engine.hpp"
#include "platform/Log.hpp"
#include "services/AdSettings.hpp"

namespace lb {

GoogleMobileAdsController::GoogleMobileAdsController() : myAppId(AdSettings::Get().appId) {}
GoogleMobileAdsController::~GoogleMobileAdsController() {
    *alive_ = false;
    // Finds an empty list when OnDestroy ran first, so the second pass does nothing.
    Unsubscribe();
}

void GoogleMobileAdsController::Awake() { myAppId = AdSettings::Get().appId; }

void GoogleMobileAdsController::Start() {
    MobileAds::Initialize(myAppId);
    rewardBasedVideo = &RewardBasedVideoAd::Instance();
    // The video object outlives scenes: handlers of an earlier scene's controller must not
    // stay subscribed, so each is guarded by its owner's life.
    std::weak_ptr<bool> alive = alive_;
    // AdEvent::Fire walks a copy of its handlers, so one removed while the event fires is still
    // called. The flag check turns that late call into nothing.
    auto guarded = [alive](auto fn) {
        return [alive, fn] {
            if (auto a = alive.lock(); a && *a) fn();
        };
    };
    auto subscribe = [this](AdEvent& event, std::function<void()> fn) {
        subscriptions_.emplace_back(&event, event.Add(std::move(fn)));
    };
    // Dropping earlier subscriptions first keeps a repeated Start from granting two lives for one
    // video.
    Unsubscribe();
    subscribe(rewardBasedVideo->OnAdLoaded, [] {});
    subscribe(rewardBasedVideo->OnAdFailedToLoad, [] {});
    subscribe(rewardBasedVideo->OnAdOpening, [] {});
    subscribe(rewardBasedVideo->OnAdStarted, [] {});
    subscribe(rewardBasedVideo->OnAdRewarded, guarded([this] { HandleRewardBasedVideoRewarded(); }));
    subscribe(rewardBasedVideo->OnAdClosed, [] {});
    subscribe(rewardBasedVideo->OnAdLeavingApplication, [] {});
    subscribed_ = true;
    // Comes after the subscriptions because a load with no delay fires its loaded or failed event
    // inside this call.
    RequestRewardBasedVideo();
}

void GoogleMobileAdsController::OnDestroy() {
    *alive_ = false;
    Unsubscribe();
}

void GoogleMobileAdsController::Unsubscribe() {
    for (const auto& [event, handle] : subscriptions_) event->Remove(handle);
    subscriptions_.clear();
    subscribed_ = false;
}

void GoogleMobileAdsController::RequestRewardBasedVideo() {
    if (!rewardBasedVideo) rewardBasedVideo = &RewardBasedVideoAd::Instance();
    rewardBasedVideo->LoadAd(AdRequest::Builder().Build(), AdSettings::Get().rewardedUnit);
}

void GoogleMobileAdsController::RequestIntersticial() {
    if (interstitialAd) interstitialAd->Destroy();
    // The old advert's card may still be open; replacing the object clears its life flag, so
    // closing that card fires nothing.
    interstitialAd = std::make_unique<InterstitialAd>(AdSettings::Get().interstitialUnit);
    interstitialAd->OnAdLoaded.Add([] {});
    interstitialAd->OnAdFailedToLoad.Add([] {});
    interstitialAd->OnAdOpening.Add([] {});
    interstitialAd->OnAdClosed.Add([] {});
    interstitialAd->OnAdLeavingApplication.Add([] {});
    interstitialAd->LoadAd(AdRequest::Builder().Build());
}

void GoogleMobileAdsController::ShowInterstitial() {
    // Asking IsLoaded is also what settles a pending load: with a 2 second delay, a call after 1
    // second logs the line, and one after 3 seconds shows the advert unless the load failed.
    if (interstitialAd && interstitialAd->IsLoaded()) interstitialAd->Show();
    else Log::Line("Interstitial is not ready yet");
}

void GoogleMobileAdsController::Display_RewardBasedVideoAd() {
    if (!rewardBasedVideo) rewardBasedVideo = &RewardBasedVideoAd::Instance();
    if (rewardBasedVideo->IsLoaded()) rewardBasedVideo->Show();
}

void GoogleMobileAdsController::RequestBanner() {
    Destroy_Banner();
    bannerView = std::make_unique<BannerView>(AdSettings::Get().bannerUnit, AdSize::MediumRectangle, AdPosition::Top);
    bannerView->OnAdLoaded.Add([] {});
    bannerView->OnAdFailedToLoad.Add([] {});
    bannerView->OnAdOpening.Add([] {});
    bannerView->OnAdClosed.Add([] {});
    bannerView->OnAdLeavingApplication.Add([] {});
    bannerView->LoadAd(AdRequest::Builder().Build());
}

void GoogleMobileAdsController::Destroy_Banner() {
    if (bannerView) bannerView->Destroy();
}

void GoogleMobileAdsController::Destroy_interstitial() {
    // Leaves the pointer set but the advert in its destroyed state, in which Show does nothing
    // until RequestIntersticial builds another.
    if (interstitialAd) interstitialAd->Destroy();
}

void GoogleMobileAdsController::Display_Intersticial() {
    // Shows without asking whether it loaded; the provider still refuses an unloaded one.
    if (interstitialAd) interstitialAd->Show();
}

AdRequest GoogleMobileAdsController::CreateAdRequest() const {
    return AdRequest::Builder()
        .AddTestDevice("SIMULATOR")
        .AddTestDevice(myAppId)
        .AddKeyword("game")
        .SetGender(AdGender::Male)
        .SetBirthday(1985, 1, 1)
        .TagForChildDirectedTreatment(false)
        .AddExtra("color_bg", "9B30FF")
        .Build();
}

Routine GoogleMobileAdsController::PreLoadVideoClick(float timeToShow) {
    co_await WaitSeconds(timeToShow);
    RequestRewardBasedVideo();
}

Routine GoogleMobileAdsController::CoExtraLife(float timeToShow) {
    co_await WaitSeconds(timeToShow);
    // Takes the same path as the reward event, so the life is granted after the wait without a
    // video.
    HandleRewardBasedVideoRewarded();
}

void GoogleMobileAdsController::HandleRewardBasedVideoRewarded() {
    Engine::Current().notifications().Post(this, "CambiarEstadoJuegoNotif", EstadoJuego::ExtraLife);
}

} // namespace lb
