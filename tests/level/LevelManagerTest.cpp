/*
 * Plays a small level in simulated time and checks how the level manager handles battery, health,
 * lives, respawn, game over and the end of a level. Tests act on it mainly by posting named
 * messages, and since many results are read straight after the post, observers run inside it.
 * Effects with a delay are then sampled a little before and a little after they fall due. Losing a
 * life hides the hero, leads to a respawn at the checkpoint or to game over, and blocks further
 * damage until it is finished. A reload replaces the scene and its manager, so anything used
 * across one has to be fetched again through the fixture.
 */
#include "character/Personaje.hpp"
#include "level/EstadistJuego.hpp"
#include "level/LevelFixture.hpp"
#include "level/LevelManager.hpp"
#include "platform/Log.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/physics/Rigidbody2D.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/ui/Bar.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"
#include "services/GoogleMobileAdsController.hpp"

#include <gtest/gtest.h>

#include <any>

using namespace lb;

namespace {

// Starts in scene 1, the first real level, as index 0 is the menu. Tests that need another scene
// use plain TEST and load it themselves.
struct LevelManagerTest : ::testing::Test {
    LevelFixture f;
    void SetUp() override { ASSERT_TRUE(f.Load(1)); }
    void Post(const char* name, std::any data = {}) { f.engine.notifications().Post(nullptr, name, std::move(data)); }
    // The payload is read by position and std::any keeps exact types, so it has to be float, float
    // and std::string in this order; a bare literal for the name would be stored as const char*.
    void Attack(float x, float damage, const std::string& who) {
        Post("Pincharse", std::vector<std::any>{x, damage, who});
    }
    // Holds the watched names in order of arrival, so a test can check sequence as well as count.
    std::vector<std::string> posted;
    // The observer is registered on a component of the active scene, so call this after the level
    // has loaded. The callback keeps the name pointer itself, which is fine for string literals
    // but not for a temporary string.
    void Watch(const char* name) {
        auto* probe = f.scene().CreateObject(std::string("Watch") + name)->AddComponent<Behaviour>();
        f.engine.notifications().AddObserver(*probe, name, [this, name](const Notification&) { posted.push_back(name); });
    }
};

// The build list has four scenes and numNivelMax is 3, so level 2 is the last one and index 3 is
// the tutorial.
TEST_F(LevelManagerTest, WiresTheHudAndShowsTheLevelName) {
    LevelManager& lm = f.lm();
    EXPECT_EQ(lm.escenaActiva, 1);
    EXPECT_EQ(lm.numNivelMax, 3);
    EXPECT_EQ(lm.txtNivel->text, "Nivel 1");
    EXPECT_FALSE(lm.imgInfo->enabled());
    EXPECT_FALSE(lm.batCargando->gameObject().activeSelf());
    EXPECT_EQ(lm.arrayVidas.size(), 3u);
    EXPECT_EQ(lm.partesCuerpo.size(), 6u);
}

// The same engine goes from a level to the menu, so this also covers a manager starting after
// another one. Three seconds would be enough for several battery steps if the drain ran in the
// menu.
TEST(LevelManagerScenes, NightLevelNameAndMenuScene) {
    LevelFixture f;
    ASSERT_TRUE(f.Load(2));
    EXPECT_EQ(f.lm().txtNivel->text, "Nivel 2N");
    ASSERT_TRUE(f.Load(0));
    LevelManager& menu = f.lm();
    EXPECT_EQ(menu.escenaActiva, 0);
    EXPECT_FALSE(menu.barraBateria); // nothing of a level is looked up in the menu
    f.Seconds(3);
    EXPECT_EQ(menu.numVidas, 3);
}

// One step removes 0.01, so 10.5 s gives ten steps and 0.90. The tolerance is just over half a
// step, which makes nine or eleven steps fail.
TEST_F(LevelManagerTest, BatteryDrainsOneStepPerSecondAndThe100thStepCostsALife) {
    f.Seconds(10.5f);
    // Each step takes its second plus the physics step in which the next one starts.
    EXPECT_NEAR(f.battery().Size(), 0.90f, 0.0051f);
    // The step already pending takes 0.02 to 0.01; at exactly 0.01 nothing more happens.
    f.battery().SetSize(0.02f);
    f.Seconds(3);
    EXPECT_NEAR(f.battery().Size(), 0.01f, 1e-6);
    EXPECT_EQ(f.lm().numVidas, 3);
    f.battery().SetSize(0.015f);
    // A step may have just begun, so the wait is longer than one second, yet too short for two
    // more steps.
    f.Seconds(1.2f);
    EXPECT_EQ(f.lm().numVidas, 2); // 0.015 drains once more and falls below 0.01
    EXPECT_TRUE(f.lm().imgInfo->enabled());
}

// The bar's animator is fed through a parameter found once: it must follow every step, the
// reset when the battery runs out, and the new level's animator after a reload.
TEST_F(LevelManagerTest, TheBatteryAnimationFollowsEveryStepAndAReload) {
    // Fetches the manager on each call because the reload below replaces it; a stored reference
    // would point at the old one.
    auto shown = [this] { return f.lm().animatorInfo->GetFloat("NivelBateria"); };
    f.Seconds(3.5f);
    ASSERT_LT(f.battery().Size(), 1.0f);
    EXPECT_FLOAT_EQ(shown(), f.battery().Size());
    f.battery().SetSize(0.015f);
    f.Seconds(1.2f);
    EXPECT_EQ(f.lm().numVidas, 2);
    EXPECT_FLOAT_EQ(shown(), 1.0f); // ran out: the animation starts over full

    f.lm().ReiniciarNivel();
    // ReiniciarNivel only requests the load, which happens during the next frame.
    f.Frames(1);
    ASSERT_EQ(f.scene().buildIndex(), 1);
    f.lm().animatorInfo->SetFloat("NivelBateria", 0.5f); // so that a missed step shows
    f.Seconds(2.5f);
    ASSERT_LT(f.battery().Size(), 1.0f);
    EXPECT_FLOAT_EQ(shown(), f.battery().Size());
}

TEST_F(LevelManagerTest, FullBatteryLastsAbout102Seconds) {
    int frame = 0;
    // The limit of two simulated minutes turns a battery that never runs out into a failed check
    // instead of an endless loop.
    while (f.lm().numVidas == 3 && frame < 60 * 120) {
        f.Frames(1);
        ++frame;
    }
    EXPECT_EQ(f.lm().numVidas, 2);
    // From 1.0 down takes a hundred steps of 0.01, each slightly longer than a second, hence about
    // 102 s rather than 100.
    EXPECT_GT(frame / 60.0, 100.0);
    EXPECT_LT(frame / 60.0, 104.0);
}

// A refill at 0.95 must end at exactly 1. During a revival the refill, the damage and the timed
// drain are all ignored, and 3 s leaves room for more than one drain step.
TEST_F(LevelManagerTest, RefillsClampAtOneAndNothingMovesWhileReviving) {
    f.battery().SetSize(0.95f);
    Post("LlenarBarraBateria");
    EXPECT_FLOAT_EQ(f.battery().Size(), 1.0f);
    f.battery().SetSize(0.5f);
    f.lm().reviviendo = true;
    Post("LlenarBarraBateria");
    Post("VaciarBarraVida", 0.3f);
    f.Seconds(3);
    EXPECT_FLOAT_EQ(f.battery().Size(), 0.5f);
    EXPECT_FLOAT_EQ(f.health().Size(), 1.0f);
}

TEST_F(LevelManagerTest, HazardDamageAndOneHitEmptying) {
    Post("VaciarBarraVida", 0.3f);
    EXPECT_NEAR(f.health().Size(), 0.7f, 1e-6);
    // The hit is larger than the 0.7 left, so the bar stops at 0 instead of going to -0.8, and the
    // life is lost within the same post.
    Post("VaciarBarraVida", 1.5f);
    EXPECT_EQ(f.health().Size(), 0.0f);
    EXPECT_EQ(f.lm().numVidas, 2);
    EXPECT_FALSE(f.lm().vivo);
}

TEST_F(LevelManagerTest, LowHealthHitCostsALife) {
    f.health().SetSize(0.05f);
    Post("VaciarBarraVida", 0.1f);
    EXPECT_EQ(f.health().Size(), 0.0f);
    EXPECT_EQ(f.lm().numVidas, 2);
}

struct AttackCase {
    const char* attacker;
    const char* param; // nullptr: no animation
    // Seconds the parameter stays set after the hit.
    float hold;
};

TEST_F(LevelManagerTest, AttackAnimationIsChosenByTheAttackersName) {
    const AttackCase cases[] = {{"Hacker_2", "pinchandose", 1.2f}, {"Pinchos", "pinchandose", 1.2f},
                                {"Rayo_Electrico", "pinchandose", 1.2f}, {"Dron", "golpeandose", 0.7f},
                                {"Altavoz", "golpeandose", 0.7f}, {"Virus", nullptr, 0}};
    for (const AttackCase& c : cases) {
        SCOPED_TRACE(c.attacker);
        // A new level for each row, because lost health and an attack still running would carry
        // over to the next one.
        LevelFixture g;
        ASSERT_TRUE(g.Load(1));
        g.Frames(2);
        g.engine.notifications().Post(nullptr, "Pincharse", std::vector<std::any>{100.0f, 1.0f, std::string(c.attacker)});
        EXPECT_NEAR(g.health().Size(), 0.9f, 1e-5); // damage 1.0 removes a tenth
        Animator& a = *g.lm().animatorPer;
        // An attacker without an animation still does its damage, but leaves pinchandose unset.
        if (!c.param) {
            EXPECT_FALSE(g.lm().pinchandose);
            EXPECT_FALSE(a.GetBool("pinchandose"));
            EXPECT_FALSE(a.GetBool("golpeandose"));
            continue;
        }
        EXPECT_TRUE(a.GetBool(c.param));
        EXPECT_TRUE(g.lm().pinchandose);
        // Samples 0.1 s on either side of the end: for a hold of 1.2 s the parameter is still set
        // at 1.1 s and cleared at 1.3 s.
        g.Seconds(c.hold - 0.1f);
        EXPECT_TRUE(a.GetBool(c.param));
        g.Seconds(0.2f);
        EXPECT_FALSE(a.GetBool(c.param));
        EXPECT_FALSE(g.lm().pinchandose);
    }
}

TEST_F(LevelManagerTest, SecondAttackIsDroppedAndKnockBackPointsAway) {
    f.Frames(2);
    Attack(100.0f, 1.0f, "Hacker"); // attacker to the right
    // Arrives while the first attack is still running, so health stays at 0.9; counting both would
    // give 0.8.
    Attack(100.0f, 1.0f, "Hacker");
    EXPECT_NEAR(f.health().Size(), 0.9f, 1e-5);
    // The push acts at the next physics step.
    for (int i = 0; i < 3 && f.body().velocity().y == 0; ++i) f.Frames(1);
    EXPECT_LT(f.body().velocity().x, 0); // thrown left, away from the attacker
    EXPECT_GT(f.body().velocity().y, 0);
    // Outlasts the 1.2 s hold, after which a new attack counts again.
    f.Seconds(1.3f);
    Attack(-100.0f, 1.0f, "Hacker");
    EXPECT_NEAR(f.health().Size(), 0.8f, 1e-5);
}

TEST_F(LevelManagerTest, RespawnRestoresAtTheCheckpointAndPostsInOrder) {
    Watch("ReaparecerPila");
    Watch("ResetearVidas");
    f.Frames(5);
    GameObject* cp = f.scene().CreateObject("CheckPoint");
    cp->transform().SetPosition({30, 4, 0});
    // Set before the checkpoint message, since the charge at that moment is recorded with the
    // checkpoint and given back on respawn.
    f.battery().SetSize(0.4f);
    Post("ActualizarCheckPoint", &cp->transform());
    // Facing left on a platform when it dies.
    f.heroObject().transform().Rotate({0, 180, 0});
    f.hero().SetHaciaDerecha(false);
    GameObject* platform = f.scene().CreateObject("Plataforma");
    f.heroObject().transform().SetParent(&platform->transform());

    // The life, the hidden body parts and the third life icon change at once; the move to the
    // checkpoint follows 2 s later, between the two waits below.
    Post("ReaparecerPlayer");
    EXPECT_EQ(f.lm().numVidas, 2);
    EXPECT_TRUE(f.lm().reviviendo);
    EXPECT_FALSE(f.lm().vivo);
    for (auto& p : f.lm().partesCuerpo) EXPECT_EQ(p->color.a, 0.0f);
    EXPECT_FALSE(f.lm().arrayVidas[2]->enabled());
    EXPECT_TRUE(f.lm().arrayVidas[1]->enabled());
    f.Seconds(1.9f);
    EXPECT_TRUE(posted.empty());
    f.Seconds(0.2f);
    const Vector3 p = f.heroObject().transform().position();
    EXPECT_NEAR(p.x, 30, 0.5f);
    EXPECT_GT(p.y, 4.0f); // dropping in from 15 above the checkpoint
    EXPECT_TRUE(f.hero().HaciaDerecha());
    EXPECT_FALSE(f.heroObject().transform().FacesLeft());
    EXPECT_EQ(f.heroObject().transform().parent(), nullptr);
    f.Seconds(3);
    EXPECT_EQ(posted, (std::vector<std::string>{"ReaparecerPila", "ResetearVidas"}));
    EXPECT_TRUE(f.lm().vivo);
    EXPECT_FALSE(f.lm().reviviendo);
    EXPECT_FLOAT_EQ(f.health().Size(), 1.0f);
    // The tolerance leaves room for one drain step of 0.01 once the hero is alive again.
    EXPECT_NEAR(f.battery().Size(), 0.4f, 0.011f);
    for (auto& part : f.lm().partesCuerpo) EXPECT_EQ(part->color, Color::White());
}

// Three different causes of death arrive ten frames into a respawn. Had one been accepted,
// numVidas would be below 2.
TEST_F(LevelManagerTest, DeathCausesDuringARespawnAreHarmless) {
    Post("ReaparecerPlayer");
    f.Frames(10);
    Post("ReaparecerPlayer");
    Post("VaciarBarraVida", 1.0f);
    Attack(0, 1, "Pinchos");
    EXPECT_EQ(f.lm().numVidas, 2);
}

TEST_F(LevelManagerTest, ThirdLifeLostIsGameOverAndAnExtraLifeGivesExactlyOne) {
    for (int i = 0; i < 2; ++i) {
        // The previous respawn must be over before the next death is posted, as a death during a
        // respawn is dropped.
        Post("ReaparecerPlayer");
        f.Seconds(5); // 2 s away, then the blink
    }
    EXPECT_EQ(f.lm().numVidas, 1);
    Post("ReaparecerPlayer");
    for (auto& img : f.lm().arrayVidas) EXPECT_FALSE(img->enabled());
    // The icons go out at once, but the game over state comes only after the same 2 s wait as a
    // respawn.
    f.Seconds(2.1f);
    LevelManager& lm = f.lm();
    EXPECT_TRUE(lm.nivelFinalizado);
    EXPECT_FALSE(lm.vivo);
    EXPECT_FALSE(lm.reviviendo);
    EXPECT_FALSE(f.heroObject().activeSelf());
    EXPECT_FALSE(lm.canControl->gameObject().activeSelf());
    EXPECT_TRUE(lm.spRendererGameOver->enabled());
    EXPECT_EQ(lm.canGameOverObj->transform().position(), lm.canInfoObj->transform().position());

    // Leaves the finished state and brings the hero back with a single life, not the full three.
    Post("CambiarEstadoJuegoNotif", EstadoJuego::ExtraLife);
    EXPECT_EQ(lm.numVidas, 1);
    EXPECT_FALSE(lm.nivelFinalizado);
    EXPECT_TRUE(f.heroObject().activeSelf());
    // A second one during the respawn is dropped.
    Post("CambiarEstadoJuegoNotif", EstadoJuego::ExtraLife);
    f.Seconds(3);
    EXPECT_EQ(lm.numVidas, 1);
    EXPECT_TRUE(lm.vivo);
}

TEST_F(LevelManagerTest, EndOfLevelShowsTheChargingBarThenTheScreenWithAnAdvert) {
    // Capture has to begin before the level ends, or a warning logged on the way would be missed.
    Log::StartCapture();
    f.lm().MostrarFinDeNivel();
    EXPECT_TRUE(f.lm().nivelFinalizado);
    EXPECT_FALSE(f.lm().vivo);
    EXPECT_TRUE(f.lm().batCargando->gameObject().activeSelf());
    // The two waits, 2.9 s and then 0.2 s more, enclose the 3 s during which the charging bar is
    // shown.
    f.Seconds(2.9f);
    EXPECT_FALSE(f.lm().canFinNivel->enabled());
    f.Seconds(0.2f);
    EXPECT_TRUE(f.lm().canFinNivel->enabled());
    EXPECT_FALSE(f.lm().batCargando->gameObject().activeSelf());
    const auto lines = Log::StopCapture();
    // Headless adverts load at once, so the interstitial shows without the warning.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Interstitial is not ready yet"), 0);
}

TEST(LevelManagerEnd, LastLevelRunsTheCreditsAndTheTutorialLoadsNoNextLevel) {
    LevelFixture f;
    ASSERT_TRUE(f.Load(2)); // the last level (numNivelMax - 1)
    f.lm().MostrarFinDeNivel();
    // There is no next level to offer after the last one, so that text is hidden, and the title
    // stays hidden until the credits sequence reaches it.
    EXPECT_FALSE(f.lm().TextoFinNivel("TxtSigNivel")->enabled());
    EXPECT_FALSE(f.lm().txtTituloFinNivel->enabled());
    // 5 + 2.5 + 0.2 makes 7.7 s; the credits are then checked at 12.7 s and the menu text at 17.7
    // s.
    f.Seconds(5 + 0.5f * 5 + 0.2f);
    EXPECT_FALSE(f.lm().canInfo->enabled());
    EXPECT_TRUE(f.lm().txtTituloFinNivel->enabled());
    EXPECT_EQ(f.lm().txtTituloFinNivel->text, "JUEGO FINALIZADO");
    f.Seconds(5);
    EXPECT_TRUE(f.lm().TextoFinNivel("TxtCreditos")->enabled());
    f.Seconds(5);
    EXPECT_TRUE(f.lm().TextoFinNivel("TxtMenuPrincipal")->enabled());

    ASSERT_TRUE(f.Load(3));
    // The load count is compared as well as the index, since reloading the tutorial would also
    // leave the index at 3.
    const int loads = f.loads;
    f.lm().CargarSiguienteNivel();
    f.Frames(2);
    EXPECT_EQ(f.loads, loads);
    EXPECT_EQ(f.scene().buildIndex(), 3);
}

TEST_F(LevelManagerTest, RestartReloadsTheSameLevelUnpausedWithTheAdvertLine) {
    // Stops time and mutes the sound, so the restart has something to undo; a time scale left at 0
    // would freeze the new level.
    f.lm().PararIniciarValores(0);
    EXPECT_EQ(f.engine.time().timeScale(), 0.0f);
    EXPECT_EQ(AudioListener::volume(), 0.0f);
    f.lm().adsController->interstitialAd.reset(); // no advert loaded
    Log::StartCapture();
    f.lm().ReiniciarNivel();
    const auto lines = Log::StopCapture();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Interstitial is not ready yet"), lines.end());
    EXPECT_EQ(f.engine.time().timeScale(), 1.0f);
    EXPECT_EQ(AudioListener::volume(), 1.0f);
    // Read after the call and before the frame, which shows that the restart is carried out on the
    // next frame and loads exactly once.
    const int loads = f.loads;
    f.Frames(1);
    EXPECT_EQ(f.loads, loads + 1);
    EXPECT_EQ(f.scene().buildIndex(), 1);
    EXPECT_EQ(f.lm().numVidas, 3);
}

// The points add up to 2 + 5 + 3 = 10, while one item and one enemy are counted from three posts,
// so at least one of these values gives points without counting as either.
TEST_F(LevelManagerTest, StatisticsCountItemsAndEnemiesByPointValue) {
    EstadistJuego& s = f.stats();
    Post("IncrementarPuntos", 2);
    Post("IncrementarPuntos", 5);
    Post("IncrementarPuntos", 3);
    EXPECT_EQ(s.puntuacion, 10);
    EXPECT_EQ(s.items, 1);
    EXPECT_EQ(s.enemigos, 1);
    EXPECT_EQ(s.txtPuntosNiv->text, " 10");
    EXPECT_EQ(s.txtItemsNiv->text, "1/0");
}

} // namespace
