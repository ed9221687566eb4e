#pragma once
// The buttons of the pause canvas "CanvasEnPausa": restart the level, restart the game
// (after a confirmation on "CanvasConfirmar": level 1 again with the same profile, saving
// nothing), the main menu, quit, and the music switch, which holds for the rest of the run
// and shows its localised on or off caption. The switch agrees with the options' music
// volume: turning the volume to 0 turns it off, turning it up turns it on (the music plays
// again at once), and switching it on at volume 0 brings the last audible volume back.
#include "localisation/TextKey.hpp"
#include "platform/Assets.hpp"
#include "platform/Behaviour.hpp"
#include "platform/Object.hpp"

namespace lb {

class Button;
class Image;
class Canvas;
class LevelManager;
class AudioSource;

class MenuPausa final : public Behaviour {
public:
    // ---- Editor values ----
    SpriteRef Img_musicOff;
    TextKey textKey = TextKey::TxtMusicaOff;

    // ---- Found on creation ----
    Ref<Button> btn_ResetNivel, btn_ResetJuego, btn_MenuPrin, btn_SalirJuego, btn_SwichMusic;
    Ref<LevelManager> levelManager;
    Ref<AudioSource> audioLevelManager;
    Ref<Canvas> confirmar;
    SpriteRef Img_musicOn;
    bool musicState = true;

    std::string_view TypeName() const override { return "MenuPausa"; }
    void Load(Fields& f) override;
    void Awake() override;
    void Start() override;

    void Btn_ResetNivel();
    void Btn_ResetJuego();
    void Btn_MenuPrin();
    void Btn_SalirJuego();
    void Btn_SwichMusicGame();
    // The music volume was set (the options): the switch follows the music setting,
    // which is off exactly at volume 0.
    void ActualizarMusica();
    // The language was changed (the options): both captions of the switch follow it.
    void ActualizarIdioma();
    // The confirmation of "restart game".
    void Btn_ConfirmarReinicio();
    void Btn_CancelarReinicio();

private:
    Image* SwitchImage() const;
    SpriteRef musicOffEspanol_, musicOnEspanol_; // the scene's own captions
};

} // namespace lb
