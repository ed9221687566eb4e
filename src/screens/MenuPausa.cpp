#include "screens/MenuPausa.hpp"

#include "level/LevelManager.hpp"
#include "localisation/AsignadorTextos.hpp"
#include "localisation/ControladorDiccionarios.hpp"
#include "menus/Opciones.hpp"
#include "platform/App.hpp"
#include "platform/Engine.hpp"
#include "platform/Fields.hpp"
#include "platform/NotificationCenter.hpp"
#include "platform/Scene.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Image.hpp"

namespace lb {

namespace {
Button* ButtonAt(const Transform& parent, const char* path) {
    Transform* t = parent.Find(path);
    return t ? t->gameObject().GetComponent<Button>() : nullptr;
}
} // namespace

void MenuPausa::Load(Fields& f) {
    f.Read("Img_musicOff", Img_musicOff);
    AsignadorTextos::ReadKey(f, "textKey", textKey);
}

void MenuPausa::Awake() {
    musicOffEspanol_ = Img_musicOff;
    Img_musicOff = ControladorDiccionarios::ObtenerImage(textKey, Img_musicOff);
    levelManager = LevelManager::Find();
    if (levelManager) audioLevelManager = levelManager->GetComponent<AudioSource>();

    const Transform& t = transform();
    btn_ResetNivel = ButtonAt(t, "TxtReiniciarNivel");
    btn_ResetJuego = ButtonAt(t, "TxtReiniciarJuego");
    btn_MenuPrin = ButtonAt(t, "TxtMenuPrincipal");
    btn_SalirJuego = ButtonAt(t, "TxtSalirJuego");
    btn_SwichMusic = ButtonAt(t, "TxtSwichMusic");
    if (btn_ResetNivel) btn_ResetNivel->onClick.AddListener([this] { Btn_ResetNivel(); });
    if (btn_ResetJuego) btn_ResetJuego->onClick.AddListener([this] { Btn_ResetJuego(); });
    if (btn_MenuPrin) btn_MenuPrin->onClick.AddListener([this] { Btn_MenuPrin(); });
    if (btn_SalirJuego) btn_SalirJuego->onClick.AddListener([this] { Btn_SalirJuego(); });
    if (btn_SwichMusic) btn_SwichMusic->onClick.AddListener([this] { Btn_SwichMusicGame(); });

    if (GameObject* c = gameObject().scene().Find("CanvasConfirmar")) {
        confirmar = c->GetComponent<Canvas>();
        if (Button* b = ButtonAt(c->transform(), "BtnAceptar")) b->onClick.AddListener([this] { Btn_ConfirmarReinicio(); });
        if (Button* b = ButtonAt(c->transform(), "BtnCancelar")) b->onClick.AddListener([this] { Btn_CancelarReinicio(); });
    }

    // The switch's own caption is the music-on one; its localised form is looked up here
    // too, whatever order the captions' own assigners wake in.
    if (Image* img = SwitchImage()) {
        musicOnEspanol_ = img->sprite;
        Img_musicOn = ControladorDiccionarios::ObtenerImage(TextKey::TxtMusicaOn, img->sprite);
    }
    if (!LevelManager::sta_sonido) Btn_SwichMusicGame();
    NotificationCenter::Default().AddObserver(*this, Opciones::kNotifMusica,
                                              [this](const Notification&) { ActualizarMusica(); });
    NotificationCenter::Default().AddObserver(*this, Opciones::kNotifIdioma,
                                              [this](const Notification&) { ActualizarIdioma(); });
}

void MenuPausa::Start() {
    // The switch's own assigner may wake after this menu and show its music-on caption over
    // a music that is off.
    if (Image* img = SwitchImage()) img->sprite = musicState ? Img_musicOn : Img_musicOff;
}

void MenuPausa::ActualizarIdioma() {
    // The notice comes after every assigner, the switch's too: the caption of the music's
    // state is put back, in the new language.
    Img_musicOff = ControladorDiccionarios::ObtenerImage(textKey, musicOffEspanol_);
    if (musicOnEspanol_) Img_musicOn = ControladorDiccionarios::ObtenerImage(TextKey::TxtMusicaOn, musicOnEspanol_);
    if (Image* img = SwitchImage()) img->sprite = musicState ? Img_musicOn : Img_musicOff;
}

void MenuPausa::ActualizarMusica() {
    // Only the switch: the level controller starts or stops the music itself.
    if (musicState == LevelManager::sta_sonido) return;
    musicState = LevelManager::sta_sonido;
    if (Image* img = SwitchImage()) img->sprite = musicState ? Img_musicOn : Img_musicOff;
}

Image* MenuPausa::SwitchImage() const { return btn_SwichMusic ? btn_SwichMusic->GetComponent<Image>() : nullptr; }

void MenuPausa::Btn_SwichMusicGame() {
    musicState = !musicState;
    LevelManager::sta_sonido = musicState;
    // Music switched on at volume 0 would stay silent: the volume comes back with it.
    if (musicState && Opciones::VolumenMusica() == 0) Opciones::SetVolumenMusica(Opciones::UltimoVolumenAudible());
    if (musicState) {
        if (audioLevelManager) audioLevelManager->Play();
        if (Image* img = SwitchImage()) img->sprite = Img_musicOn;
    } else {
        if (audioLevelManager) audioLevelManager->Stop();
        if (Image* img = SwitchImage()) img->sprite = Img_musicOff;
    }
}

void MenuPausa::Btn_ResetNivel() {
    if (levelManager) levelManager->ReiniciarNivel();
}

void MenuPausa::Btn_ResetJuego() {
    if (confirmar) confirmar->gameObject().SetActive(true);
    else Btn_ConfirmarReinicio();
}

void MenuPausa::Btn_ConfirmarReinicio() {
    // The game from its first level for the same player; the profile is left as it is.
    if (levelManager) levelManager->CargarNivel(1);
    else Engine::Current().scenes().LoadScene(1);
}

void MenuPausa::Btn_CancelarReinicio() {
    if (confirmar) confirmar->gameObject().SetActive(false);
}

void MenuPausa::Btn_MenuPrin() {
    Engine::Current().scenes().LoadScene(0);
    if (levelManager) levelManager->ResetearValores();
}

void MenuPausa::Btn_SalirJuego() { Engine::Current().app().Quit(); }

} // namespace lb
