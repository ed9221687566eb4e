// The game-over screen in a shipped level: it opens with its picture, the rewarded video
// gives exactly one life once per level load, a video closed early leaves the screen up
// without the offer, and neither retry nor the main menu writes a profile.
#include "screens/ScreenRun.hpp"

#include "persistence/Jugador.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/ui/Canvas.hpp"
#include "screens/MenuGameOver.hpp"
#include "services/AdCard.hpp"
#include "services/AdSettings.hpp"
#include "services/GoogleMobileAdsController.hpp"

#include <fstream>
#include <iterator>

using namespace lb;
using namespace lbtest;

namespace {

constexpr const char* kVideo = "CanvasGameOver/ObjVerVideoAd/ImgCarrete/BtnVerVideoAd";

bool ScreenUp(ScreenRun& s) {
    auto* c = s.At("CanvasGameOver")->GetComponent<Canvas>();
    return c && c->enabled();
}

TEST(MenuGameOver, TheExtraLifeComesOncePerLoadAndIsExactlyOneLife) {
    ScreenRun s;
    EXPECT_FALSE(ScreenUp(s)) << "hidden while playing";
    s.LoseAllLives();
    ASSERT_EQ(s.lm().numVidas, 0);
    EXPECT_TRUE(s.lm().nivelFinalizado);
    EXPECT_TRUE(ScreenUp(s)) << "opened with its picture";
    EXPECT_TRUE(s.At("CanvasGameOver/ObjVerVideoAd")->activeSelf());

    s.Press(kVideo); // headless: the video is watched to the end at once
    s.run.Frames(300); // the respawn and its blink
    EXPECT_EQ(s.lm().numVidas, 1);
    EXPECT_TRUE(s.lm().vivo);
    EXPECT_FALSE(s.lm().nivelFinalizado);
    EXPECT_FALSE(ScreenUp(s)) << "closed with its picture";
    EXPECT_FALSE(s.At("CanvasGameOver/ObjVerVideoAd")->activeSelf());
    EXPECT_TRUE(s.At("CanvasInfo/BtnPausa")->activeSelf()) << "playing again: the pause button is back";

    // The second game over of this load offers retry and the menu only.
    s.LoseAllLives();
    EXPECT_TRUE(ScreenUp(s));
    EXPECT_FALSE(s.At("CanvasGameOver/ObjVerVideoAd")->activeSelf());
    EXPECT_EQ(s.lm().numVidas, 0);
}

TEST(MenuGameOver, AVideoClosedEarlyLeavesTheScreenWithoutTheOffer) {
    ScreenRun s;
    MobileAds::SetInstantShows(false);
    s.lm().adsController->RequestRewardBasedVideo();
    s.run.Frames(90); // loaded
    s.LoseAllLives();
    s.Press(kVideo);
    GameObject* card = s.run.engine.scenes().persistentScene().Find("HouseAdvert");
    ASSERT_NE(card, nullptr);
    card->GetComponent<AdCard>()->Close();
    s.run.Frames(60);
    EXPECT_TRUE(ScreenUp(s));
    EXPECT_FALSE(s.At("CanvasGameOver/ObjVerVideoAd")->activeSelf());
    EXPECT_EQ(s.lm().numVidas, 0);
    EXPECT_TRUE(s.lm().nivelFinalizado);
}

TEST(MenuGameOver, RetryAndMenuWriteNoProfile) {
    for (const char* button : {"CanvasGameOver/BtnReintentar", "CanvasGameOver/BtnMenuPrincipal"}) {
        SCOPED_TRACE(button);
        ScreenRun s;
        Jugador::sta_namePlayer = "Ana";
        const std::string file = s.run.engine.app().dataDir() + "/Ana.dat";
        std::filesystem::create_directories(s.run.engine.app().dataDir());
        std::ofstream(file, std::ios::binary) << "profile bytes";
        s.LoseAllLives();
        s.Press(button);
        s.run.Frames(3);
        EXPECT_EQ(s.run.scene().buildIndex(), std::string(button).find("Reintentar") != std::string::npos ? 1 : 0);
        EXPECT_EQ(s.DataFiles(), std::set<std::string>{"Ana.dat"});
        std::ifstream in(file, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "profile bytes");
        Jugador::sta_namePlayer.reset();
    }
}

} // namespace
