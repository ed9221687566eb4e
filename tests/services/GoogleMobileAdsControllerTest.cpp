/*
 * Runs the advert controller of a loaded level through requests, shows and early closes, and
 * checks what reaches the game. The fixture loads level 1, lets one frame request the adverts, and
 * records each EstadoJuego posted as CambiarEstadoJuegoNotif, so a granted life shows up as one
 * entry in a list. Shows complete at once by default; tests that need a card on screen switch that
 * off, shorten the timings in the settings and request again. The rewarded video, the settings and
 * the instant-show switch are shared beyond a single scene, so they are reset or restored around
 * each test.
 */
#include "level/EstadoJuego.hpp"
#include "level/LevelFixture.hpp"
#include "level/LevelManager.hpp"
#include "platform/Log.hpp"
#include "platform/ui/Bar.hpp"
#include "platform/ui/Text.hpp"
#include "services/AdCard.hpp"
#include "services/AdSettings.hpp"
#include "services/GoogleMobileAdsController.hpp"

#include <gtest/gtest.h>

#include <algorithm>

using namespace lb;

namespace {

struct AdsTest : ::testing::Test {
    // Copied while the fixture is built, before a test can override anything, so TearDown can put
    // the same settings back even after a failed assertion.
    AdSettings saved = AdSettings::Get();
    LevelFixture f;
    std::vector<EstadoJuego> received;
    void SetUp() override {
        // Must come before the load: the video is one shared instance, and the controller's first
        // request has to find it without state from an earlier test.
        RewardBasedVideoAd::Instance().ResetForTests();
        ASSERT_TRUE(f.Load(1));
        f.Frames(1); // Start: the video is requested
        auto* probe = f.scene().CreateObject("Probe")->AddComponent<Behaviour>();
        f.engine.notifications().AddObserver(*probe, "CambiarEstadoJuegoNotif", [this](const Notification& n) {
            // The pointer form of any_cast gives null for a payload of another type, so such a
            // notification is skipped instead of throwing.
            if (auto* e = std::any_cast<EstadoJuego>(&n.data)) received.push_back(*e);
        });
    }
    void TearDown() override {
        AdSettings::Override(saved);
        MobileAds::SetInstantShows(true);
    }
    // Looked up through the current level on each call, so after another Load it gives the new
    // scene's controller and not a dangling one.
    GoogleMobileAdsController& ads() { return *f.lm().adsController; }
    static bool Logged(const std::vector<std::string>& lines, const std::string& l) {
        return std::find(lines.begin(), lines.end(), l) != lines.end();
    }
};

TEST_F(AdsTest, HeadlessAdvertsLoadAndShowAtOnce) {
    ASSERT_TRUE(ads().interstitialAd);
    EXPECT_TRUE(ads().interstitialAd->IsLoaded());
    // The not-ready message is the sign of a show that did nothing, so the first show must not log
    // it and the second must.
    Log::StartCapture();
    ads().ShowInterstitial();
    EXPECT_FALSE(Logged(Log::StopCapture(), "Interstitial is not ready yet"));
    EXPECT_EQ(ads().interstitialAd->state(), AdLoadState::Shown);
    // Shown once per scene: not reloaded.
    Log::StartCapture();
    ads().ShowInterstitial();
    EXPECT_TRUE(Logged(Log::StopCapture(), "Interstitial is not ready yet"));
}

TEST_F(AdsTest, RewardedVideoWatchedToTheEndPostsExtraLifeOnce) {
    ads().Display_RewardBasedVideoAd();
    EXPECT_EQ(received, std::vector<EstadoJuego>{EstadoJuego::ExtraLife});
    ads().Display_RewardBasedVideoAd(); // not reloaded: nothing
    EXPECT_EQ(received.size(), 1u);
}

// The video outlives scenes; each scene's controller takes its handlers away with it, so
// after any number of loads each event holds the current controller's one handler.
TEST_F(AdsTest, EachSceneKeepsOneHandlerPerVideoEventAndTakesItAway) {
    RewardBasedVideoAd& video = RewardBasedVideoAd::Instance();
    // These point into the shared video, not into a scene, so they stay valid across the loads
    // below.
    const AdEvent* events[] = {&video.OnAdLoaded,  &video.OnAdFailedToLoad, &video.OnAdOpening,
                               &video.OnAdStarted, &video.OnAdRewarded,     &video.OnAdClosed,
                               &video.OnAdLeavingApplication};
    for (int load = 0; load < 5; ++load) {
        SCOPED_TRACE("load " + std::to_string(load));
        // Alternates levels 1, 2, 1, 2, 1. If handlers piled up, the sizes would grow with each
        // load instead of staying at 1.
        ASSERT_TRUE(f.Load(1 + load % 2));
        f.Frames(1);
        for (const AdEvent* e : events) EXPECT_EQ(e->size(), 1u);
    }
    // Destroying the camera object takes the controller's handlers with it; the frame after it
    // lets the destruction happen before the events are counted.
    f.scene().Destroy(*f.scene().Find("Main Camera"));
    f.Frames(1);
    for (const AdEvent* e : events) EXPECT_EQ(e->size(), 0u) << "a destroyed controller leaves nothing behind";
    // And the rewarded life still reaches the level of the latest scene only.
    ASSERT_TRUE(f.Load(1));
    f.Frames(1);
    received.clear();
    // The probe made in SetUp belonged to a scene that has since been replaced, so the latest
    // scene needs one of its own.
    auto* probe = f.scene().CreateObject("Probe")->AddComponent<Behaviour>();
    f.engine.notifications().AddObserver(*probe, "CambiarEstadoJuegoNotif", [this](const Notification& n) {
        if (auto* e = std::any_cast<EstadoJuego>(&n.data)) received.push_back(*e);
    });
    ads().Display_RewardBasedVideoAd();
    EXPECT_EQ(received, std::vector<EstadoJuego>{EstadoJuego::ExtraLife});
}

TEST_F(AdsTest, SettingsTurnAdvertsOff) {
    AdSettings off = saved;
    off.enabled = false;
    AdSettings::Override(off);
    // SetUp has already let the adverts load with the saved settings, so both are requested again
    // for the switched-off ones to take effect.
    ads().RequestIntersticial();
    ads().RequestRewardBasedVideo();
    Log::StartCapture();
    ads().ShowInterstitial();
    ads().Display_RewardBasedVideoAd();
    EXPECT_TRUE(Logged(Log::StopCapture(), "Interstitial is not ready yet"));
    EXPECT_TRUE(received.empty());
}

TEST_F(AdsTest, FailureRateOneNeverFills) {
    AdSettings failing = saved;
    // At a rate of 1 every request fails, so the result does not depend on chance.
    failing.failureRate = 1;
    AdSettings::Override(failing);
    ads().RequestIntersticial();
    EXPECT_EQ(ads().interstitialAd->state(), AdLoadState::Failed);
    EXPECT_FALSE(ads().interstitialAd->IsLoaded());
}

TEST_F(AdsTest, WindowedRewardedCardGrantsOnlyWhenItRunsToTheEnd) {
    f.engine.app().SetLanguage("es");
    MobileAds::SetInstantShows(false);
    AdSettings s = saved;
    s.loadSeconds = 0.5f;
    s.rewardedSeconds = 1.0f;
    AdSettings::Override(s);
    ads().RequestRewardBasedVideo();
    ads().Display_RewardBasedVideoAd(); // still loading: nothing
    EXPECT_EQ(f.engine.scenes().persistentScene().Find("HouseAdvert"), nullptr);
    // Just past the 0.5 s load time set above, so this second try finds the video ready.
    f.Seconds(0.6f);
    ads().Display_RewardBasedVideoAd();
    GameObject* card = f.engine.scenes().persistentScene().Find("HouseAdvert");
    ASSERT_NE(card, nullptr);
    // The card speaks the player's language only (Spanish here).
    Transform* pitch = card->transform().FindDeep("Texto");
    ASSERT_NE(pitch, nullptr);
    EXPECT_EQ(pitch->gameObject().GetComponent<Text>()->text, "¡Mira hasta el final y gana una vida!");
    card->GetComponent<AdCard>()->Close(); // closed early
    f.Frames(2);
    EXPECT_TRUE(received.empty());

    // A video that has been shown is used up, so the full run needs a new request and another wait
    // for loading.
    ads().RequestRewardBasedVideo();
    f.Seconds(0.6f);
    ads().Display_RewardBasedVideoAd();
    // Longer than the 1 s the card runs: it reaches its end, grants the life and removes itself
    // without a Close.
    f.Seconds(1.2f);
    EXPECT_EQ(received, std::vector<EstadoJuego>{EstadoJuego::ExtraLife});
    EXPECT_EQ(f.engine.scenes().persistentScene().Find("HouseAdvert"), nullptr);
}

// A card covers the whole screen: the level under it must not run on (the battery drained
// under the interstitial once), and nothing of it sounds.
TEST_F(AdsTest, ACardHoldsTheLevelUnderIt) {
    MobileAds::SetInstantShows(false);
    AdSettings s = saved;
    s.loadSeconds = 0.1f;
    s.interstitialCloseAfter = 1.0f;
    AdSettings::Override(s);
    ads().RequestIntersticial();
    f.Seconds(0.2f);
    ads().ShowInterstitial();
    GameObject* card = f.engine.scenes().persistentScene().Find("HouseAdvert");
    ASSERT_NE(card, nullptr);
    // Both baselines are taken with the card already up, so any change after them would be the
    // level running underneath.
    const double gameTime = f.engine.time().time();
    const float battery = f.battery().Size();
    // Well past the 1 s close delay: the card does not leave by itself, and the hold lasts until
    // Close is called.
    f.Seconds(5);
    EXPECT_DOUBLE_EQ(f.engine.time().time(), gameTime);
    EXPECT_FLOAT_EQ(f.battery().Size(), battery);
    // The hold shows in the effective scale only. Because the level's own scale stays at 1,
    // closing the card needs no restoring and cannot undo a pause set elsewhere.
    EXPECT_EQ(f.engine.time().effectiveTimeScale(), 0);
    EXPECT_EQ(f.engine.time().timeScale(), 1) << "the level's own time scale is left alone";
    card->GetComponent<AdCard>()->Close();
    f.Frames(1);
    EXPECT_FALSE(f.engine.time().held());
    f.Seconds(3);
    // Three seconds have run since the close; the bound of 2.9 leaves room for frame rounding.
    EXPECT_GT(f.engine.time().time(), gameTime + 2.9);
    EXPECT_LT(f.battery().Size(), battery);
}

TEST_F(AdsTest, TargetedRequestCarriesTheSettingsAppId) {
    const AdRequest r = ads().CreateAdRequest();
    EXPECT_EQ(r.testDevices, (std::vector<std::string>{"SIMULATOR", AdSettings::Get().appId}));
    EXPECT_EQ(r.keywords, std::vector<std::string>{"game"});
    EXPECT_EQ(r.gender, AdGender::Male);
    EXPECT_EQ(r.birthYear, 1985);
    // The request does carry the child-directed tag, with the value false, which is not the same
    // as leaving it untagged.
    EXPECT_TRUE(r.childDirectedTagged);
    EXPECT_FALSE(r.childDirected);
    EXPECT_EQ(r.extras.at("color_bg"), "9B30FF");
    EXPECT_EQ(ads().myAppId.size(), 32u);
}

} // namespace
