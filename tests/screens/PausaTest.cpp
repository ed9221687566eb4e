// The pause of a shipped level: the back key (and the HUD's button, and a lost focus)
// freezes game time, mutes and shows the cursor; it is refused once the level is over and
// while the confirmation is up; the menu's music switch holds into the next level; restart
// game asks first, then starts level 1 saving nothing.
#include "screens/ScreenRun.hpp"

#include "menus/Opciones.hpp"
#include "persistence/Jugador.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/render/Cursor.hpp"
#include "platform/ui/Bar.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Image.hpp"
#include "screens/MenuPausa.hpp"
#include "screens/Pausa.hpp"

using namespace lb;
using namespace lbtest;

namespace {

bool Paused(ScreenRun& s) { return s.run.engine.time().timeScale() == 0; }
bool MenuUp(ScreenRun& s) { return s.At("Pausa/CanvasEnPausa")->activeInHierarchy(); }

TEST(Pausa, TheBackKeyTogglesThePause) {
    ScreenRun s;
    EXPECT_FALSE(MenuUp(s)) << "hidden when the level starts";
    s.Key(Key::Escape);
    EXPECT_TRUE(Paused(s));
    EXPECT_TRUE(MenuUp(s));
    EXPECT_EQ(AudioListener::volume(), 0);
    EXPECT_TRUE(Cursor::IsVisible());
    const double t = s.run.engine.time().time();
    const float battery = s.lm().barraBateria->Size();
    s.run.Frames(300);
    EXPECT_DOUBLE_EQ(s.run.engine.time().time(), t);
    EXPECT_FLOAT_EQ(s.lm().barraBateria->Size(), battery);
    s.Key(Key::Escape);
    EXPECT_FALSE(Paused(s));
    EXPECT_FALSE(MenuUp(s));
    EXPECT_EQ(AudioListener::volume(), 1);
    EXPECT_FALSE(Cursor::IsVisible());
}

TEST(Pausa, OnScreenButtonsAndALostFocusPauseToo) {
    ScreenRun s;
    s.Press("CanvasInfo/BtnPausa");
    s.run.Frames(1);
    EXPECT_TRUE(Paused(s));
    s.Press("Pausa/CanvasEnPausa/BtnReanudar");
    s.run.Frames(1);
    EXPECT_FALSE(Paused(s));

    s.run.engine.input().QueueFocusLost();
    s.run.Frames(1);
    EXPECT_TRUE(Paused(s));
    s.run.engine.input().QueueFocusLost(); // lost again while paused: still paused
    s.run.Frames(30);
    EXPECT_TRUE(Paused(s)) << "coming back to the window does not resume by itself";
}

TEST(Pausa, RefusedOnceTheLevelIsOverAndWhileConfirming) {
    {
        ScreenRun s;
        s.LoseAllLives();
        s.Key(Key::Escape);
        EXPECT_FALSE(Paused(s)) << "game over";
        EXPECT_FALSE(s.At("CanvasInfo/BtnPausa")->activeSelf()) << "no pause button that does nothing";
    }
    {
        ScreenRun s;
        EXPECT_TRUE(s.At("CanvasInfo/BtnPausa")->activeSelf());
        s.lm().MostrarFinDeNivel();
        s.Key(Key::Escape);
        EXPECT_FALSE(Paused(s)) << "level finished";
        EXPECT_FALSE(s.At("CanvasInfo/BtnPausa")->activeSelf());
    }
    ScreenRun s;
    s.Key(Key::Escape);
    s.Press("Pausa/CanvasEnPausa/TxtReiniciarJuego");
    EXPECT_TRUE(s.At("Pausa/CanvasConfirmar")->activeInHierarchy());
    s.Key(Key::Escape);
    EXPECT_TRUE(Paused(s)) << "the back key waits for the confirmation";
    EXPECT_TRUE(MenuUp(s));
    s.Press("Pausa/CanvasConfirmar/BtnCancelar");
    EXPECT_FALSE(s.At("Pausa/CanvasConfirmar")->activeInHierarchy());
    s.Key(Key::Escape);
    EXPECT_FALSE(Paused(s));
}

TEST(Pausa, TheMusicSwitchHoldsIntoTheNextLevel) {
    ScreenRun s;
    auto* music = s.lm().GetComponent<AudioSource>();
    ASSERT_TRUE(music->isPlaying());
    auto& menu = *s.At("Pausa/CanvasEnPausa")->GetComponent<MenuPausa>();
    const SpriteRef on = menu.Img_musicOn;
    ASSERT_TRUE(on && menu.Img_musicOff && on != menu.Img_musicOff);
    s.Key(Key::Escape);
    s.Press("Pausa/CanvasEnPausa/TxtSwichMusic");
    EXPECT_FALSE(LevelManager::sta_sonido);
    EXPECT_FALSE(music->isPlaying());
    EXPECT_EQ(s.At("Pausa/CanvasEnPausa/TxtSwichMusic")->GetComponent<Image>()->sprite, menu.Img_musicOff);
    s.Key(Key::Escape);

    // A respawn does not bring the music back.
    s.lm().ReaparecerPlayer();
    s.run.Frames(300);
    EXPECT_TRUE(s.lm().vivo);
    EXPECT_FALSE(music->isPlaying());

    s.lm().CargarSiguienteNivel();
    s.run.Frames(2);
    ASSERT_EQ(s.run.scene().buildIndex(), 2);
    EXPECT_FALSE(s.lm().GetComponent<AudioSource>()->isPlaying()) << "off from the start of the next level";
    auto& next = *s.At("Pausa/CanvasEnPausa")->GetComponent<MenuPausa>();
    EXPECT_FALSE(next.musicState);
    EXPECT_EQ(s.At("Pausa/CanvasEnPausa/TxtSwichMusic")->GetComponent<Image>()->sprite, next.Img_musicOff);
    s.Key(Key::Escape);
    s.Press("Pausa/CanvasEnPausa/TxtSwichMusic");
    EXPECT_TRUE(LevelManager::sta_sonido);
    EXPECT_TRUE(s.lm().GetComponent<AudioSource>()->isPlaying());
}

TEST(Pausa, TheMusicVolumeAndTheSwitchAgreeAndMusicTurnedUpPlaysAtOnce) {
    ScreenRun s;
    auto* music = s.lm().GetComponent<AudioSource>();
    auto* menu = s.At("Pausa/CanvasEnPausa")->GetComponent<MenuPausa>();
    auto switchImage = [&] { return s.At("Pausa/CanvasEnPausa/TxtSwichMusic")->GetComponent<Image>()->sprite; };
    ASSERT_TRUE(music->isPlaying());
    // Down to 0 in the level: off, now and in the next level.
    Opciones::SetVolumenMusica(0);
    EXPECT_FALSE(LevelManager::sta_sonido);
    EXPECT_FALSE(music->isPlaying());
    EXPECT_FALSE(menu->musicState);
    EXPECT_EQ(switchImage(), menu->Img_musicOff);
    s.lm().CargarSiguienteNivel();
    s.run.Frames(2);
    music = s.lm().GetComponent<AudioSource>();
    menu = s.At("Pausa/CanvasEnPausa")->GetComponent<MenuPausa>();
    EXPECT_FALSE(music->isPlaying());
    // Up again during this level: it plays at once, not from the next start.
    s.Key(Key::Escape);
    Opciones::SetVolumenMusica(4);
    EXPECT_TRUE(LevelManager::sta_sonido);
    EXPECT_TRUE(music->isPlaying());
    EXPECT_TRUE(menu->musicState);
    EXPECT_EQ(switchImage(), menu->Img_musicOn);
    // A volume change while it plays does not start it over.
    s.run.Frames(30);
    const bool stillPlaying = music->isPlaying();
    Opciones::SetVolumenMusica(5);
    EXPECT_TRUE(stillPlaying && music->isPlaying());
    // The switch off keeps the volume (it holds for the run only); on at volume 0 it brings
    // back the last audible volume, since music "on" at 0 would be silent.
    s.Press("Pausa/CanvasEnPausa/TxtSwichMusic");
    EXPECT_FALSE(music->isPlaying());
    EXPECT_EQ(Opciones::VolumenMusica(), 5);
    s.Press("Pausa/CanvasEnPausa/TxtSwichMusic");
    Opciones::SetVolumenMusica(0);
    s.Press("Pausa/CanvasEnPausa/TxtSwichMusic");
    EXPECT_TRUE(music->isPlaying());
    EXPECT_EQ(Opciones::VolumenMusica(), 5);
    EXPECT_FLOAT_EQ(AudioListener::musicVolume(), 0.5f);
    Opciones::SetVolumenMusica(Opciones::kVolumenMax);
}

TEST(Pausa, LeavingThroughTheMenuSavesNothingAndRestoresTime) {
    struct Case {
        const char* button;
        int scene; // -1: the application quits
    };
    for (const Case& c : {Case{"Pausa/CanvasEnPausa/TxtReiniciarNivel", 2},
                          Case{"Pausa/CanvasEnPausa/TxtMenuPrincipal", 0},
                          Case{"Pausa/CanvasConfirmar/BtnAceptar", 1},
                          Case{"Pausa/CanvasEnPausa/TxtSalirJuego", -1}}) {
        SCOPED_TRACE(c.button);
        ScreenRun s(2);
        Jugador::sta_namePlayer = "Ana";
        s.Key(Key::Escape);
        if (std::string(c.button).find("Confirmar") != std::string::npos)
            s.Press("Pausa/CanvasEnPausa/TxtReiniciarJuego");
        s.Press(c.button);
        s.run.Frames(2);
        if (c.scene < 0) {
            EXPECT_TRUE(s.run.engine.app().quitRequested());
        } else {
            EXPECT_EQ(s.run.scene().buildIndex(), c.scene);
            EXPECT_FALSE(Paused(s));
            EXPECT_EQ(AudioListener::volume(), 1);
        }
        EXPECT_TRUE(s.DataFiles().empty());
        Jugador::sta_namePlayer.reset();
    }
}

} // namespace
