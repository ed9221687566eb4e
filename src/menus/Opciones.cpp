/*
 * Reads and writes the player's settings straight through the current engine's preferences, with
 * no cached copy: getters bring what they read into range, and setters store the value first.
 * Volume, language and full screen are then applied to the audio listener or the app. Music and
 * language changes also post a notification, last, when listeners can already read the new state.
 * With no current engine, reads give defaults and writes are dropped.
 */
#include "menus/Opciones.hpp"

#include "level/LevelManager.hpp"
#include "localisation/AsignadorTextos.hpp"
#include "platform/App.hpp"
#include "platform/Engine.hpp"
#include "platform/NotificationCenter.hpp"
#include "platform/audio/AudioSource.hpp"

#include <algorithm>

namespace lb {

namespace {
Preferences* Prefs() { return Engine::HasCurrent() ? &Engine::Current().app().prefs() : nullptr; }
int GetInt(const char* key, int def) { return Prefs() ? Prefs()->GetInt(key, def) : def; }
void SetInt(const char* key, int v) {
    if (Preferences* p = Prefs()) p->SetInt(key, v);
}
int ClampVol(int v) { return std::clamp(v, 0, Opciones::kVolumenMax); }
// The music volume before it was last set to 0 in this run: the music switch brings it back.
int g_ultimoVolumenAudible = Opciones::kVolumenMax;

// Volumes go out as fractions of the maximum: a stored 7 becomes 7 / 10 = 0.7. The cast comes
// first, so the division is not done in whole numbers.
void AplicarVolumenes() {
    AudioListener::SetMusicVolume(static_cast<float>(Opciones::VolumenMusica()) / Opciones::kVolumenMax);
    AudioListener::SetEffectsVolume(static_cast<float>(Opciones::VolumenEfectos()) / Opciones::kVolumenMax);
}

void AplicarIdioma() {
    if (!Engine::HasCurrent()) return;
    const std::string code = Opciones::Idioma();
    // An empty code means no choice was made, so the language falls back to the environment's.
    Engine::Current().app().SetLanguage(code.empty() ? App::LanguageFromEnvironment() : code);
}
} // namespace

void Opciones::AplicarAlArrancar(bool languageFromCommandLine) {
    AplicarVolumenes();
    LevelManager::sta_sonido = VolumenMusica() > 0;
    if (Engine::HasCurrent()) Engine::Current().app().SetFullscreen(PantallaCompleta());
    // With nothing stored, the app keeps the language it already has.
    if (!languageFromCommandLine && !Idioma().empty()) AplicarIdioma();
}

int Opciones::VolumenMusica() { return ClampVol(GetInt(kPrefVolMusica, kVolumenMax)); }
int Opciones::VolumenEfectos() { return ClampVol(GetInt(kPrefVolEfectos, kVolumenMax)); }

void Opciones::SetVolumenMusica(int v) {
    const int antes = VolumenMusica();
    // Only a step from audible to silent is remembered: 6 to 0 keeps 6, and a second 0 leaves that
    // 6 in place.
    if (antes > 0 && ClampVol(v) == 0) g_ultimoVolumenAudible = antes;
    SetInt(kPrefVolMusica, ClampVol(v));
    AplicarVolumenes();
    // The pause menu's music switch agrees with the volume: silent music counts as off, and
    // music turned up is on. The level playing now follows at once (its pause menu stops or
    // starts the music), not only from its next start.
    LevelManager::sta_sonido = VolumenMusica() > 0;
    if (Engine::HasCurrent()) NotificationCenter::Default().Post(nullptr, kNotifMusica);
}

int Opciones::UltimoVolumenAudible() { return g_ultimoVolumenAudible; }

void Opciones::SetVolumenEfectos(int v) {
    SetInt(kPrefVolEfectos, ClampVol(v));
    AplicarVolumenes();
}

bool Opciones::PantallaCompleta() { return GetInt(kPrefPantallaCompleta, 0) != 0; }
void Opciones::SetPantallaCompleta(bool on) {
    SetInt(kPrefPantallaCompleta, on ? 1 : 0);
    if (Engine::HasCurrent()) Engine::Current().app().SetFullscreen(on);
}

std::string Opciones::Idioma() {
    const std::string code = Prefs() ? Prefs()->GetString(kPrefIdioma, "") : "";
    return code == "es" || code == "en" ? code : "";
}

void Opciones::SetIdioma(const std::string& code) {
    if (Preferences* p = Prefs()) p->SetString(kPrefIdioma, code == "es" || code == "en" ? code : "");
    // The order matters: the assigners are refreshed only after the app has the new language, and
    // listeners hear of it last.
    AplicarIdioma();
    AsignadorTextos::ReaplicarTodos();
    if (Engine::HasCurrent()) NotificationCenter::Default().Post(nullptr, kNotifIdioma);
}

ModoTactil Opciones::ControlesTactiles() {
    const int m = GetInt(kPrefControlesTactiles, 0);
    // Stored numbers other than 1 and 2, such as 5, read as Auto.
    return m == 1 ? ModoTactil::Siempre : m == 2 ? ModoTactil::Nunca : ModoTactil::Auto;
}

void Opciones::SetControlesTactiles(ModoTactil m) { SetInt(kPrefControlesTactiles, static_cast<int>(m)); }

} // namespace lb
