/*
 * Runs a level from the setup of its scene to its end, reacting to notifications and driving the
 * hero, bars and canvases through routines that wait in game time. Damage goes from Pincharse
 * through VaciarBarraVida to ReaparecerPlayer, where a battery emptied by FixedUpdate also ends.
 * The flags vivo, reviviendo, pinchandose, vaciadoVida and vaciadoBateria keep these routines from
 * overlapping, so a routine that sets one must also give it back. Awake looks up the scene objects
 * first; one that the scene lacks leaves its reference empty.
 */
#include "level/LevelManager.hpp"

#include "character/Personaje.hpp"
#include "level/Asistencias.hpp"
#include "localisation/ControladorDiccionarios.hpp"
#include "menus/Opciones.hpp"
#include "platform/Engine.hpp"
#include "platform/Fields.hpp"
#include "platform/Regex.hpp"
#include "platform/Scene.hpp"
#include "platform/StateReport.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/physics/Rigidbody2D.hpp"
#include "platform/render/Cursor.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/ui/Bar.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Text.hpp"
#include "services/GoogleMobileAdsController.hpp"
#include "services/PlayGamesController.hpp"

#include <any>

namespace lb {

namespace {
// Every run starts with the music on, as the game does when it is opened.
[[maybe_unused]] const bool kSonidoPorRun = (Engine::OnNewRun([] { LevelManager::sta_sonido = true; }), true);
} // namespace

void LevelManager::Load(Fields& f) {
    f.Read("tranCheckPoint", tranCheckPoint);
    f.Read("particulaMuerte", particulaMuerte);
    f.Read("particulaNacer", particulaNacer);
    f.Read("audioClipPincho", audioClipPincho);
    f.Read("clipGrillos", clipGrillos);
    f.Read("tiempoBateria", tiempoBateria);
    f.Read("volumen", volumen);
    f.Read("segundosDano", segundosDano);
}

LevelManager* LevelManager::Find() {
    Engine& e = Engine::Current();
    GameObject* g = e.scenes().activeScene().Find("LevelManager");
    // The persistent scene is searched only when the active scene has no such object, so a scene's
    // own controller wins.
    if (!g) g = e.scenes().persistentScene().Find("LevelManager");
    return g ? g->GetComponent<LevelManager>() : nullptr;
}

Text* LevelManager::ChildText(const char* name) const {
    if (!canFinNivel) return nullptr;
    Transform* t = canFinNivel->transform().FindDeep(name);
    return t ? t->gameObject().GetComponent<Text>() : nullptr;
}

void LevelManager::Awake() {
    NotificationCenter& nc = Engine::Current().notifications();
    nc.AddObserver(*this, "ReaparecerPlayer", [this](const Notification&) { ReaparecerPlayer(); });
    nc.AddObserver(*this, "CambiarEstadoJuegoNotif", [this](const Notification& n) { CambiarEstadoJuegoNotif(n); });
    nc.AddObserver(*this, "ActualizarCheckPoint", [this](const Notification& n) { ActualizarCheckPoint(n); });
    nc.AddObserver(*this, "VaciarBarraVida", [this](const Notification& n) { VaciarBarraVida(n); });
    nc.AddObserver(*this, "LlenarBarraBateria", [this](const Notification&) { LlenarBarraBateria(); });
    nc.AddObserver(*this, "Pincharse", [this](const Notification& n) { Pincharse(n); });
    nc.AddObserver(*this, Opciones::kNotifMusica, [this](const Notification&) { ActualizarMusica(); });

    audio = GetComponent<AudioSource>();
    SetConfigAudioSource();

    Scene& scene = gameObject().scene();
    if (GameObject* cam = Engine::Current().scenes().activeScene().FindWithTag("MainCamera")) {
        adsController = cam->GetComponent<GoogleMobileAdsController>();
        if (adsController) adsController->RequestIntersticial();
    }

    SceneManager& sm = Engine::Current().scenes();
    escenaActiva = sm.activeScene().buildIndex();
    // The highest build index, not a count: 12 scenes give 11. The end-of-level code takes the
    // scene before it, index 10 here, as the final level.
    numNivelMax = sm.sceneCountInBuildSettings() - 1;

    StateReport::Provide(*this, "lives", [this] { return StateValue(numVidas); });
    StateReport::Provide(*this, "vivo", [this] { return StateValue(vivo); });
    StateReport::Provide(*this, "reviviendo", [this] { return StateValue(reviviendo); });
    StateReport::Provide(*this, "nivelFinalizado", [this] { return StateValue(nivelFinalizado); });
    // Scene 0 needs the notifications, audio and ads set up above, but no hero, bars or canvases.
    // Those references stay empty there, so code that can run in scene 0 has to test them.
    if (escenaActiva == 0) return;

    StateReport::Provide(*this, "health", [this] { return barraVida ? StateValue(barraVida->Size()) : StateValue(); });
    StateReport::Provide(*this, "battery",
                         [this] { return barraBateria ? StateValue(barraBateria->Size()) : StateValue(); });

    if (GameObject* per = scene.Find("PersonajeBrizno")) {
        player = per;
        personaje = per->GetComponent<Personaje>();
        animatorPer = per->GetComponentInChildren<Animator>();
        rg2dPer = per->GetComponent<Rigidbody2D>();
        for (SpriteRenderer* s : per->GetComponentsInChildren<SpriteRenderer>()) partesCuerpo.emplace_back(s);
    }
    if (GameObject* c = scene.Find("CanvasControl")) canControl = c->GetComponent<Canvas>();
    if (GameObject* g = scene.Find("CanvasGameOver")) {
        canGameOverObj = g;
        spRendererGameOver = g->GetComponent<SpriteRenderer>();
    }
    if (GameObject* g = scene.Find("CanvasFinNivel")) {
        // This must be set before the title is looked up, because ChildText searches below
        // canFinNivel and gives null without it.
        canFinNivel = g->GetComponent<Canvas>();
        txtTituloFinNivel = ChildText("TxtTitulo");
    }
    if (GameObject* info = scene.Find("CanvasInfo")) {
        canInfoObj = info;
        canInfo = info->GetComponent<Canvas>();
        Transform& t = info->transform();
        auto child = [&](const char* name) -> GameObject* {
            Transform* c = t.Find(name);
            return c ? &c->gameObject() : nullptr;
        };
        if (GameObject* g = child("BarraVida")) barraVida = g->GetComponent<Bar>();
        if (GameObject* g = child("BarraBateria")) {
            barraBateria = g->GetComponent<Bar>();
            animatorInfo = g->GetComponent<Animator>();
        }
        if (GameObject* g = child("VidasObj"))
            for (Image* img : g->GetComponentsInChildren<Image>()) arrayVidas.emplace_back(img);
        if (GameObject* g = child("TxtNivel")) txtNivel = g->GetComponent<Text>();
        if (GameObject* g = child("BarraBateriaFin")) batCargando = g->GetComponent<Bar>();
        if (GameObject* g = child("Aviso_Bateria")) imgInfo = g->GetComponent<Image>();
    }
    if (imgInfo) imgInfo->SetEnabled(false);
    if (batCargando) batCargando->gameObject().SetActive(false);
    ActualizarTxtNivel();
}

void LevelManager::FixedUpdate() {
    // vaciadoBateria is false while a drain step is waiting, so the physics steps in between do
    // not start a second one.
    if (!nivelFinalizado && vivo && vaciadoBateria && escenaActiva != 0) VaciarBarraBateria();
}

int LevelManager::Nivel() const { return Engine::Current().scenes().activeScene().buildIndex(); }

bool LevelManager::EnSuelo() const { return animatorPer && animatorPer->GetBool("enSuelo"); }

// ---------------------------------------------------------------- core

void LevelManager::SetConfigAudioSource() {
    if (!audio) return;
    // The pattern wants letters or underscores, then digits, then a capital: "Nivel_3N" gets the
    // crickets, "Nivel_3" keeps the clip the source already has.
    if (Regex::IsMatch(Engine::Current().scenes().activeScene().name(), kNightRegex)) {
        audio->clip = clipGrillos;
        audio->Play();
    }
    // The music switch holds for the whole run: a scene that starts its music by itself
    // (play on awake, the night ambience) is silenced at once when it is off.
    if (!sta_sonido) audio->Stop();
}

void LevelManager::ActualizarMusica() {
    // The music volume was set: music turned up from 0 plays again now, not at the next
    // start of the scene. Music already playing goes on where it is.
    if (!audio) return;
    if (!sta_sonido) audio->Stop();
    else if (!audio->isPlaying()) audio->Play();
}

void LevelManager::PlayMusic() {
    if (audio && sta_sonido) audio->Play();
}

void LevelManager::RetenerJuego() {
    // Only the first hold takes the body out of the simulation. With two panels open the count is
    // 2; closing one leaves 1 and changes nothing, closing the other reaches 0 and lets play go
    // on.
    if (retenciones++ == 0 && rg2dPer) rg2dPer->SetSimulated(false);
    reviviendo = true;
}

void LevelManager::SoltarJuego() {
    // A release without a matching hold is ignored, so the count cannot go negative and upset
    // later holds.
    if (retenciones == 0) return;
    if (--retenciones == 0) {
        if (rg2dPer) {
            // The speed is cleared before the body rejoins the simulation, so the hero starts from
            // rest and not with the speed it had when the panel opened.
            rg2dPer->SetVelocity({0, 0});
            rg2dPer->SetSimulated(true);
        }
        // If a respawn is still running, reviviendo stays set and the respawn clears it at its own
        // end.
        reviviendo = reapareciendo;
    }
}

void LevelManager::ActualizarTxtNivel() {
    const std::string& name = Engine::Current().scenes().activeScene().name();
    std::string shown = name;
    // Only the first two parts of the name are shown: "Nivel_3_Noche" has its underscores at 5 and
    // 7, so one character is taken after the first and the result is "Nivel 3". A name with no
    // underscore is shown as it is.
    const auto cut = name.find('_');
    if (cut != std::string::npos) {
        const auto next = name.find('_', cut + 1);
        shown = name.substr(0, cut) + " " + name.substr(cut + 1, next == std::string::npos ? std::string::npos : next - cut - 1);
    }
    if (txtNivel) txtNivel->text = shown;
}

void LevelManager::ActualizarMarcadorVidas() {
    if (Engine::Current().scenes().activeScene().buildIndex() == 0) return;
    // The first numVidas images stay on: with 2 lives, images 0 and 1 are lit and image 2 is dark.
    for (size_t i = 0; i < arrayVidas.size(); ++i)
        if (arrayVidas[i]) arrayVidas[i]->SetEnabled(static_cast<int>(i) < numVidas);
}

void LevelManager::VaciarBarraBateria() {
    if (reviviendo) return;
    Bar* bar = barraBateria.get();
    if (!bar) return;
    if (bar->Size() > 0.01f) StartRoutine(VaciarBarraBateriaCo());
    if (bar->Size() < 0.01f) {
        if (imgInfo) imgInfo->SetEnabled(true);
        ReaparecerPlayer();
        // The animator gets 1 at once, while the bar itself is given its new size only when the
        // respawn ends.
        if (Animator* a = animatorInfo.get()) a->SetFloat(nivelBateria_, 1);
    }
}

Routine LevelManager::VaciarBarraBateriaCo() {
    // One run of this routine is one step of 0.01. With tiempoBateria at 1 a full bar lasts about
    // 100 s, or about 200 s with the assist. The option is read for each step, so a switch made
    // during a wait takes effect from the next step.
    vaciadoBateria = false;
    float espera = tiempoBateria;
    if (Asistencias::BateriaLenta()) {
        espera *= Asistencias::kFactorBateriaLenta;
        // Stays set for the rest of the level, even if the player turns the assist off again.
        asistenciaUsada = true;
    }
    co_await WaitSeconds(espera); // game time: stops while paused
    barraBateria->SetSize(barraBateria->Size() - 0.01f);
    if (Animator* a = animatorInfo.get()) a->SetFloat(nivelBateria_, barraBateria->Size());
    vaciadoBateria = true;
}

void LevelManager::LlenarBarraBateria() {
    // One charge is worth ten drain steps. It is lost if it arrives during a respawn or while a
    // panel holds play.
    if (!reviviendo && barraBateria && barraBateria->Size() < 1) barraBateria->SetSize(barraBateria->Size() + 0.1f);
}

// ---------------------------------------------------------------- damage, death, respawn

void LevelManager::Pincharse(const Notification& n) {
    // A second attack is dropped, not queued, while one is being processed.
    if (pinchandose) return;
    // The payload is a list of attacker x (float), damage (float) and attacker name (std::string),
    // in that order. A short list or another type, such as a double or a char pointer, drops the
    // attack before any state changes.
    const auto* list = std::any_cast<std::vector<std::any>>(&n.data);
    if (!list || list->size() < 3) return;
    const auto* x = std::any_cast<float>(&(*list)[0]);
    const auto* d = std::any_cast<float>(&(*list)[1]);
    const auto* who = std::any_cast<std::string>(&(*list)[2]);
    if (!x || !d || !who) return;
    positionX = *x;
    // Damage is posted in tenths of the bar: 3 becomes 0.3, and 10 or more empties it in one hit.
    danio = *d / 10.0f;
    nameAtacante = *who;
    StartRoutine(PincharseCO());
}

Routine LevelManager::PincharseCO() {
    pinchandose = true;
    if (audio && audioClipPincho) audio->PlayOneShot(audioClipPincho, volumen);
    Engine::Current().notifications().Post(this, "VaciarBarraVida", danio);

    // The attacker is recognised by part of its object name, so "Pincho (2)" counts as "Pincho". A
    // name that matches nothing still costs health but causes no animation or push. With
    // segundosDano at 1.2, the first group holds its animation for 1.2 s and the second for 0.7 s.
    auto has = [this](const char* s) { return nameAtacante.find(s) != std::string::npos; };
    const char* param = nullptr;
    float hold = 0;
    if (has("Pincho") || has("Cristales") || has("Cactus") || has("Hacker") || has("Rayo_Electrico")) {
        param = "pinchandose";
        hold = segundosDano;
    } else if (has("Altavoz") || has("Dron")) {
        param = "golpeandose";
        hold = segundosDano - 0.5f;
    }
    if (param && animatorPer) {
        if (animatorPer->GetBool(param)) {
            DesplazarPer();
        } else {
            animatorPer->SetBool(param, true);
            DesplazarPer();
            // pinchandose stays set during this wait, so the hero cannot be hit through Pincharse
            // again until the animation is over.
            co_await WaitSeconds(hold);
            if (animatorPer) animatorPer->SetBool(param, false);
        }
    }
    pinchandose = false;
}

void LevelManager::DesplazarPer() {
    if (!rg2dPer || !player) return;
    // Clearing the speed first makes the push the same however fast the hero was moving.
    rg2dPer->SetVelocity({0, 0});
    // Thrown up and away from the attacker.
    const bool attackerRight = player->transform().position().x <= positionX;
    // At equal x the attacker counts as being on the right, so the hero is thrown to the left.
    rg2dPer->AddForce({attackerRight ? -5000.0f : 5000.0f, 5000.0f});
}

void LevelManager::VaciarBarraVida(const Notification& n) {
    if (reviviendo || !barraVida) return;
    if (const auto* f = std::any_cast<float>(&n.data)) danio = *f;
    else if (const auto* d = std::any_cast<double>(&n.data)) danio = static_cast<float>(*d);
    else return;
    // Only an amount above 0 marks the assist as used; a posted 0 leaves the level's results
    // eligible for posting.
    if (danio > 0 && Asistencias::SinDanio()) {
        asistenciaUsada = true;
        danio = 0;
        return;
    }
    // This relies on the routine, which has no wait, finishing inside StartRoutine: it must read
    // danio before the next line clears it, and the test for death below must see the reduced bar.
    if (barraVida->Size() > 0.01f && vaciadoVida) {
        StartRoutine(VaciarBarraVidaCo());
        danio = 0;
    }
    if (barraVida->Size() < 0.01f) ReaparecerPlayer();
}

Routine LevelManager::VaciarBarraVidaCo() {
    vaciadoVida = false;
    if (danio >= 1) barraVida->SetSize(0);
    else barraVida->SetSize(barraVida->Size() - danio);
    vaciadoVida = true;
    co_return;
}

void LevelManager::ReaparecerPlayer() {
    // Clearing vivo at the routine's start makes any further death cause harmless; while a
    // panel holds play nothing may cost a life.
    if (!vivo || Retenido()) return;
    // The life is taken before the routine starts, because the routine redraws the lives and
    // decides on game over from this number.
    --numVidas;
    StartRoutine(ReaparecerPlayerCo(reapDuracion, retrasoReaparecer));
}

Routine LevelManager::ReaparecerPlayerCo(float duration, float delay) {
    // From here on reviviendo blocks damage, battery drain and state changes sent by notification,
    // while reapareciendo tells SoltarJuego not to lift that block.
    reviviendo = true;
    reapareciendo = true;
    if (audio) audio->Stop();
    Scene& scene = gameObject().scene();
    if (player) scene.Instantiate(particulaMuerte, player->transform().position(), player->transform().rotation());
    OcultarPlayer();
    ActualizarMarcadorVidas();

    co_await WaitSeconds(delay);

    if (imgInfo) imgInfo->SetEnabled(false);
    // With no life left, the end of this routine is never reached, so reapareciendo is cleared
    // here. The state is changed directly because CambiarEstadoJuegoNotif would ignore the request
    // while reviviendo is set.
    if (numVidas <= 0) {
        reapareciendo = false;
        CambiarEstadoJuego(EstadoJuego::GameOver);
        co_return;
    }
    if (player) {
        // Before any checkpoint the hero comes back where it died. It appears 15 units higher and
        // at a fixed depth: a checkpoint at (40, 3) gives (40, 18, -2.4).
        const Vector3 p = tranCheckPoint ? tranCheckPoint->position() : player->transform().position();
        const Quaternion r = tranCheckPoint ? tranCheckPoint->rotation() : Quaternion::Identity();
        const Vector3 spawn{p.x, p.y + 15, -2.4f};
        scene.Instantiate(particulaNacer, spawn, r);
        player->transform().SetPosition(spawn);
        // The half turn and the flag must change together, or the hero would face one way and be
        // treated as facing the other.
        if (personaje && !personaje->HaciaDerecha()) {
            player->transform().Rotate({0, 180, 0});
            personaje->SetHaciaDerecha(true);
        }
        player->transform().SetParent(nullptr); // a moving platform may have carried it
    }
    // Here duration is the alpha taken off per step, not a time: from 1, steps of 0.1 reach 0
    // after about ten. The break leaves only the pass over the parts. In the first round the parts
    // are still at alpha 0 from OcultarPlayer, so the hero stays unseen until that round ends. The
    // loop waits with an iterator into partesCuerpo, so the list must not change meanwhile.
    for (int i = 0; i < numParpadeo; ++i) {
        for (int j = 0; j < 15; ++j) {
            for (auto& part : partesCuerpo) {
                if (!part) continue;
                part->color.a -= duration;
                co_await WaitEndOfFrame{};
                if (part && part->color.a <= 0) break;
            }
        }
        for (auto& part : partesCuerpo)
            if (part) part->color = Color::White();
    }
    // There is no wait between refilling the bars and setting vivo. If play resumed with an empty
    // battery, the next physics step would take another life.
    if (barraVida) barraVida->SetSize(1);
    if (barraBateria) barraBateria->SetSize(bateriaOncheck);
    PlayMusic();
    ReactivarPilas();
    ResetearVidasEnemigos();
    vivo = true;
    reapareciendo = false;
    reviviendo = Retenido(); // a panel opened meanwhile keeps holding play
}

void LevelManager::OcultarPlayer() {
    vivo = false;
    for (auto& part : partesCuerpo)
        if (part) part->color.a = 0;
    if (rg2dPer) rg2dPer->SetVelocity({0, 0});
}

void LevelManager::ActualizarCheckPoint(const Notification& n) {
    Transform* const* t = std::any_cast<Transform*>(&n.data);
    // A missing or null transform keeps the previous checkpoint and its saved charge.
    if (!t || !*t) return;
    tranCheckPoint = *t;
    // The charge at this moment is what each later respawn restores: touching a checkpoint at 0.4
    // means coming back with 0.4.
    if (barraBateria) bateriaOncheck = barraBateria->Size();
}

void LevelManager::ReactivarPilas() { Engine::Current().notifications().Post(this, "ReaparecerPila"); }

void LevelManager::ResetearVidasEnemigos() { Engine::Current().notifications().Post(this, "ResetearVidas"); }

// ---------------------------------------------------------------- game state, loading, end

void LevelManager::CambiarEstadoJuego(EstadoJuego estado) {
    switch (estado) {
    case EstadoJuego::GameOver:
        vivo = false;
        if (canControl) canControl->gameObject().SetActive(false);
        if (canGameOverObj && canInfoObj) canGameOverObj->transform().SetPosition(canInfoObj->transform().position());
        if (spRendererGameOver) spRendererGameOver->SetEnabled(true);
        nivelFinalizado = true;
        if (player) player->SetActive(false);
        // Cleared so that a later ExtraLife notification gets through, since
        // CambiarEstadoJuegoNotif drops requests while this is set.
        reviviendo = false;
        break;
    case EstadoJuego::ExtraLife:
        if (canControl) canControl->gameObject().SetActive(true);
        if (spRendererGameOver) spRendererGameOver->SetEnabled(false);
        nivelFinalizado = false;
        if (player) player->SetActive(true);
        numVidas = 1; // exactly one life, not one more
        // The routine is started directly because ReaparecerPlayer would return at once with vivo
        // false, and would otherwise use up the life just given. The delay of 0 skips the pause
        // that follows a normal death.
        StartRoutine(ReaparecerPlayerCo(0.1f, 0));
        break;
    // Nothing happens for this state here; the end of a level goes through MostrarFinDeNivel.
    case EstadoJuego::Finalized: break;
    }
}

void LevelManager::CambiarEstadoJuegoNotif(const Notification& n) {
    const auto* estado = std::any_cast<EstadoJuego>(&n.data);
    if (!estado) return;
    if (!reviviendo) CambiarEstadoJuego(*estado);
}

void LevelManager::CargarNivel(int numNivel) {
    Engine::Current().scenes().LoadScene(numNivel);
    ResetearValores();
}

void LevelManager::ReiniciarNivel() {
    if (adsController) adsController->ShowInterstitial();
    Engine::Current().scenes().LoadScene(escenaActiva);
    ResetearValores();
}

void LevelManager::CargarSiguienteNivel() {
    ResetearValores();
    // With numNivelMax at 11, scene 10 still loads scene 11; from scene 11 the values are reset
    // and no scene is loaded.
    if (escenaActiva < numNivelMax) {
        Engine::Current().scenes().LoadScene(escenaActiva + 1);
        ResetearValores();
    }
}

void LevelManager::ResetearValores() {
    if (barraVida) barraVida->SetSize(1);
    if (barraBateria) barraBateria->SetSize(1);
    AudioListener::SetVolume(1);
    // Game time may have been stopped by PararIniciarValores(0), and a scene loaded with the scale
    // still at 0 would stand still.
    Engine::Current().time().SetTimeScale(1);
    Cursor::SetVisible(false);
}

void LevelManager::PararIniciarValores(int valor) {
    // The same number serves as volume and time scale: 0 mutes and freezes the game, along with
    // routines waiting in game time, and 1 brings both back.
    AudioListener::SetVolume(static_cast<float>(valor));
    Engine::Current().time().SetTimeScale(static_cast<float>(valor));
    Cursor::SetVisible(valor == 1);
}

void LevelManager::MostrarFinDeNivel() {
    // This also clears vivo, so nothing can cost a life once the level is finished.
    OcultarPlayer();
    nivelFinalizado = true;
    if (canControl) canControl->gameObject().SetActive(false);
    StartRoutine(MostrarFinNivel(3));
    // With numNivelMax at 11 this is scene 10, the final level: its title is replaced and the text
    // for the next level is hidden.
    if (escenaActiva == numNivelMax - 1) {
        if (txtTituloFinNivel)
            txtTituloFinNivel->text = ControladorDiccionarios::ObtenerTexto(TextKey::MenuFinCreditTitulo, "JUEGO FINALIZADO");
        if (Text* sig = ChildText("TxtSigNivel")) sig->SetEnabled(false);
        // Runs beside MostrarFinNivel: the canvas appears after 3 s and the credits begin to
        // remove its texts after 5.5 s, so they can be read for about two and a half seconds.
        StartRoutine(MostrarCreditosFinales());
    }
}

Routine LevelManager::MostrarFinNivel(float duration) {
    if (batCargando) batCargando->gameObject().SetActive(true);
    co_await WaitSeconds(duration);
    if (batCargando) batCargando->gameObject().SetActive(false);
    if (canFinNivel) {
        canFinNivel->SetEnabled(true);
        // The end-of-level screen's component, found by its registered type name.
        for (const auto& c : canFinNivel->gameObject().components())
            if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && b->TypeName() == "MenuFinNivel") b->SetEnabled(true);
    }
    // The final level shows no ad here, as its credits are already running by then.
    if (escenaActiva < numNivelMax - 1 && adsController) adsController->ShowInterstitial();
}

Routine LevelManager::MostrarCreditosFinales() {
    if (txtTituloFinNivel) txtTituloFinNivel->SetEnabled(false);
    co_await WaitSeconds(5);
    if (canFinNivel) {
        // The texts are gathered once as Refs and tested again after each wait, since half a
        // second passes between one and the next. Six texts take 3 s to go.
        std::vector<Ref<Text>> texts;
        for (Text* t : canFinNivel->gameObject().GetComponentsInChildren<Text>()) texts.emplace_back(t);
        for (auto& t : texts) {
            co_await WaitSeconds(0.5f);
            if (t) t->SetEnabled(false);
        }
    }
    if (canInfo) canInfo->SetEnabled(false);
    if (txtTituloFinNivel) {
        if (auto* rt = txtTituloFinNivel->GetComponent<RectTransform>()) {
            // Anchors at opposite corners with no offset and no extra size stretch the title over
            // its whole parent.
            rt->anchorMin = {0, 0};
            rt->anchorMax = {1, 1};
            rt->pivot = {0.5f, 0.5f};
            rt->anchoredPosition = {0, 0};
            rt->sizeDelta = {0, 0};
        }
        txtTituloFinNivel->SetEnabled(true);
    }
    co_await WaitSeconds(5);
    if (txtTituloFinNivel) txtTituloFinNivel->SetEnabled(false);
    if (Text* t = ChildText("TxtCreditos")) t->SetEnabled(true);
    co_await WaitSeconds(5);
    // The restart and main menu texts were hidden with the others above, so they must be turned on
    // again to end the credits.
    if (Text* t = ChildText("TxtResetNivel")) t->SetEnabled(true);
    if (Text* t = ChildText("TxtMenuPrincipal")) t->SetEnabled(true);
}

bool LevelManager::ShowLeaderBoardUI() { return PlayGamesController::ShowLeaderBoardUI(); }
bool LevelManager::ShowAchivements() { return PlayGamesController::ShowAchievementsUI(); }
// The score is passed on without a look at asistenciaUsada, and the same goes for achievements
// below.
void LevelManager::PostToLeaderBoard(std::int64_t s) { PlayGamesController::PostToLeaderBoard(s); }
void LevelManager::PostToAchivement(const std::string& a, double s) { PlayGamesController::PostToAchivement(a, s); }
void LevelManager::LogOutServices() { PlayGamesController::LogOut(); }

} // namespace lb
