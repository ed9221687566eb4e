#pragma once
// The per-scene controller of a level: lives, the health and battery bars, the respawn,
// the game states, scene loading and the end of a level. Every scene has one, on the scene
// object "LevelManager"; everything else finds it by that name.
#include "level/EstadoJuego.hpp"
#include "platform/Assets.hpp"
#include "platform/Behaviour.hpp"
#include "platform/Object.hpp"
#include "platform/Prefab.hpp"
#include "platform/anim/Animator.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace lb {

class Personaje;
class Animator;
class Rigidbody2D;
class SpriteRenderer;
class Canvas;
class Text;
class Bar;
class Image;
class AudioSource;
class GoogleMobileAdsController;
struct Notification;

class LevelManager final : public Behaviour {
public:
    static constexpr float retrasoReaparecer = 2.0f;
    static constexpr float reapDuracion = 0.1f;
    static constexpr int numParpadeo = 3;
    static inline bool sta_sonido = true; // the music switch for the whole run
    static constexpr const char* kNightRegex = "^[a-zA-Z_]+[0-9]+[A-Z]+";

    // ---- Editor values ----
    Ref<Transform> tranCheckPoint;
    PrefabRef particulaMuerte;
    PrefabRef particulaNacer;
    AudioClipRef audioClipPincho;
    AudioClipRef clipGrillos;
    float tiempoBateria = 1.0f;
    float volumen = 1.0f;
    float segundosDano = 1.2f;

    // ---- State ----
    float positionX = 0;
    int numVidas = 3;
    bool nivelFinalizado = false;
    bool pinchandose = false;
    float danio = 0;
    float bateriaOncheck = 1.0f;
    int numNivelMax = 0;
    int escenaActiva = 0;
    std::string nameAtacante;
    bool vaciadoVida = true;
    bool vaciadoBateria = true;
    // An assist option acted during this level: its results then post nothing to the
    // leaderboard or achievements.
    bool asistenciaUsada = false;
    bool vivo = true;
    bool reviviendo = false;
    // A respawn is running (reviviendo is also set while an in-level panel holds play).
    bool reapareciendo = false;
    // In-level panels holding play right now (messages, the items-completed panel).
    int retenciones = 0;

    // ---- Found on creation ----
    Ref<Personaje> personaje;
    Ref<GameObject> player;
    Ref<Animator> animatorPer;
    Ref<Rigidbody2D> rg2dPer;
    std::vector<Ref<SpriteRenderer>> partesCuerpo;
    Ref<Canvas> canControl;
    Ref<GameObject> canGameOverObj;
    Ref<SpriteRenderer> spRendererGameOver;
    Ref<Canvas> canFinNivel;
    Ref<Text> txtTituloFinNivel;
    Ref<GameObject> canInfoObj;
    Ref<Canvas> canInfo;
    Ref<Bar> barraVida;
    Ref<Bar> barraBateria;
    Ref<Animator> animatorInfo;
    std::vector<Ref<Image>> arrayVidas;
    Ref<Text> txtNivel;
    Ref<Bar> batCargando;
    Ref<Image> imgInfo;
    Ref<AudioSource> audio;
    Ref<GoogleMobileAdsController> adsController;

    std::string_view TypeName() const override { return "LevelManager"; }
    void Load(Fields& f) override;
    void Awake() override;
    void FixedUpdate() override;

    // ---- Properties ----
    int Nivel() const;
    bool Vivo() const { return vivo; }
    bool Reviviendo() const { return reviviendo; }
    void SetReviviendo(bool v) { reviviendo = v; }
    // An in-level panel holds play while it is open: the hero stays exactly where it is
    // (its body leaves the simulation), takes no damage and loses no life, and the battery
    // stands still. Holds nest; the respawn ending does not lift a panel's hold.
    void RetenerJuego();
    void SoltarJuego();
    bool Retenido() const { return retenciones > 0; }
    // Starts the level's music unless the player switched the music off for this run.
    void PlayMusic();
    // The music setting changed (the options' music volume): the scene's music follows.
    void ActualizarMusica();
    int NumVidas() const { return numVidas; }
    bool EnSuelo() const;

    // ---- Level controller core ----
    void SetConfigAudioSource();
    void ActualizarTxtNivel();
    void ActualizarMarcadorVidas();
    void VaciarBarraBateria();
    Routine VaciarBarraBateriaCo();
    void LlenarBarraBateria();

    // ---- Damage, death and respawn ----
    void Pincharse(const Notification& n);
    Routine PincharseCO();
    void DesplazarPer();
    void VaciarBarraVida(const Notification& n);
    Routine VaciarBarraVidaCo();
    void ReaparecerPlayer();
    Routine ReaparecerPlayerCo(float duration, float retrasoReaparecerParam);
    void OcultarPlayer();
    void ActualizarCheckPoint(const Notification& n);
    void ReactivarPilas();
    void ResetearVidasEnemigos();

    // ---- Game state, level loading and end of level ----
    void CambiarEstadoJuego(EstadoJuego estado);
    void CambiarEstadoJuegoNotif(const Notification& n);
    void CargarNivel(int numNivel);
    void ReiniciarNivel();
    void CargarSiguienteNivel();
    void ResetearValores();
    void PararIniciarValores(int valor);
    void MostrarFinDeNivel();
    Routine MostrarFinNivel(float duration);
    Routine MostrarCreditosFinales();
    bool ShowLeaderBoardUI();
    bool ShowAchivements();
    void PostToLeaderBoard(std::int64_t newScore);
    void PostToAchivement(const std::string& achivement, double newScore);
    void LogOutServices();

    // The scene's level controller (the object "LevelManager"), or null.
    static LevelManager* Find();
    // A text of the end-of-level canvas by object name (any depth), or null.
    Text* TextoFinNivel(const char* name) const { return ChildText(name); }

private:
    Text* ChildText(const char* name) const;
    // Set on every step of the battery: found in the bar's controller once.
    const AnimParam nivelBateria_{"NivelBateria"};
};

} // namespace lb
