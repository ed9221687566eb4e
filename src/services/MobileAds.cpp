#include "services/MobileAds.hpp"

#include "platform/App.hpp"
#include "platform/Engine.hpp"
#include "services/AdCard.hpp"
#include "services/AdSettings.hpp"

#include <random>

namespace lb {
namespace {
std::string g_appId;
int g_initCount = 0;
int g_instantOverride = -1; // -1: follow the app's headless flag

double Now() { return Engine::HasCurrent() ? Engine::Current().time().unscaledTime() : 0.0; }

// Its own generator: adverts must not change the game's random sequence.
constexpr std::uint32_t kFailSeed = 20261223u;
std::mt19937 g_failures(kFailSeed);

bool NextLoadFails() {
    std::mt19937& gen = g_failures;
    const float rate = AdSettings::Get().failureRate;
    if (rate <= 0) return false;
    std::uniform_real_distribution<float> d(0, 1);
    return d(gen) < rate;
}

double LoadDelay() { return MobileAds::InstantShows() ? 0.0 : AdSettings::Get().loadSeconds; }
} // namespace

namespace MobileAds {
void Initialize(const std::string& appId) {
    g_appId = appId;
    ++g_initCount;
}
const std::string& appId() { return g_appId; }
int initializeCount() { return g_initCount; }
bool InstantShows() {
    if (g_instantOverride >= 0) return g_instantOverride == 1;
    if (!Engine::HasCurrent()) return true;
    const App& app = Engine::Current().app();
    return app.headless() || app.scripted();
}
void SetInstantShows(bool instant) { g_instantOverride = instant ? 1 : 0; }
} // namespace MobileAds

// ---- Loading ----

void AdLoad::Begin() {
    if (state == AdLoadState::Destroyed) return;
    if (!AdSettings::Get().enabled) {
        state = AdLoadState::Failed; // nothing ever loads
        failed_.Fire();
        return;
    }
    state = AdLoadState::Loading;
    readyAt_ = Now() + LoadDelay();
    willFail_ = NextLoadFails();
    Ready();
}

bool AdLoad::Ready() {
    if (state == AdLoadState::Loading && Now() >= readyAt_) {
        state = willFail_ ? AdLoadState::Failed : AdLoadState::Loaded;
        (willFail_ ? failed_ : loaded_).Fire();
    }
    return state == AdLoadState::Loaded;
}

// ---- Interstitial ----

InterstitialAd::InterstitialAd(std::string unitId) : unit_(std::move(unitId)) {}
InterstitialAd::~InterstitialAd() { *alive_ = false; }

void InterstitialAd::LoadAd(const AdRequest&) { load_.Begin(); }

void InterstitialAd::Show() {
    if (!IsLoaded()) return;
    load_.state = AdLoadState::Shown; // not reloaded until the next scene asks
    OnAdOpening.Fire();
    if (MobileAds::InstantShows()) {
        OnAdClosed.Fire();
        return;
    }
    // The card may outlive this advert (a scene load right after Show).
    std::weak_ptr<bool> alive = alive_;
    auto closed = [this, alive] {
        if (auto a = alive.lock(); a && *a) OnAdClosed.Fire();
    };
    AdCard::Open(AdCard::Kind::Interstitial, closed, closed);
}

// ---- Rewarded video (one per process) ----

namespace {
// The video's load is the run's: a load begun (and timed) by an earlier engine, or the
// failures it drew, must not carry into the next one. Its subscribers go with their
// components.
[[maybe_unused]] const bool kVideoPorRun = (Engine::OnNewRun([] {
                                                g_failures.seed(kFailSeed);
                                                RewardBasedVideoAd::Instance().ResetLoad();
                                            }),
                                            true);
} // namespace

RewardBasedVideoAd& RewardBasedVideoAd::Instance() {
    static RewardBasedVideoAd instance;
    return instance;
}

void RewardBasedVideoAd::LoadAd(const AdRequest&, const std::string& unitId) {
    unit_ = unitId;
    if (load_.state == AdLoadState::Destroyed) load_.state = AdLoadState::None;
    load_.Begin();
}

void RewardBasedVideoAd::Show() {
    if (!IsLoaded()) return;
    load_.state = AdLoadState::Shown; // not reloaded until someone asks again
    OnAdOpening.Fire();
    OnAdStarted.Fire();
    if (MobileAds::InstantShows()) {
        CardFinished();
        return;
    }
    AdCard::Open(
        AdCard::Kind::Rewarded, [] { Instance().CardFinished(); }, [] { Instance().CardClosedEarly(); });
}

void RewardBasedVideoAd::CardFinished() {
    OnAdRewarded.Fire();
    OnAdClosed.Fire();
}

void RewardBasedVideoAd::CardClosedEarly() { OnAdClosed.Fire(); }

void RewardBasedVideoAd::ResetLoad() {
    load_.state = AdLoadState::None;
    unit_.clear();
}

void RewardBasedVideoAd::ResetForTests() {
    OnAdLoaded.Clear();
    OnAdFailedToLoad.Clear();
    OnAdOpening.Clear();
    OnAdStarted.Clear();
    OnAdRewarded.Clear();
    OnAdClosed.Clear();
    OnAdLeavingApplication.Clear();
    ResetLoad();
}

// ---- Banner ----

BannerView::BannerView(std::string unitId, AdSize size, AdPosition position)
    : unit_(std::move(unitId)), size_(size), position_(position) {}

void BannerView::LoadAd(const AdRequest&) {
    // House banners are never drawn: nothing in the game shows one.
    if (!destroyed_ && AdSettings::Get().enabled) OnAdLoaded.Fire();
    else OnAdFailedToLoad.Fire();
}

void BannerView::Destroy() { destroyed_ = true; }

} // namespace lb
