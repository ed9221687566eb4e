#pragma once
// The player's settings, kept in the preferences and applied at once: music and effects
// volumes (0..10), full screen, the language (the device's, Spanish or English: it
// overrides the device language for the dictionaries) and when the touch controls show.
// The assists live in Asistencias and the keys in the engine's key bindings.
#include <string>

namespace lb {

enum class ModoTactil { Auto = 0, Siempre = 1, Nunca = 2 };

class Opciones {
public:
    static constexpr const char* kPrefVolMusica = "VolumenMusica";
    static constexpr const char* kPrefVolEfectos = "VolumenEfectos";
    static constexpr const char* kPrefPantallaCompleta = "PantallaCompleta";
    static constexpr const char* kPrefIdioma = "Idioma"; // "", "es" or "en"
    static constexpr const char* kPrefControlesTactiles = "ControlesTactiles";
    static constexpr int kVolumenMax = 10;
    // Posted (no data) whenever the music volume is set; the pause menu brings its music
    // switch and the level's music into line with LevelManager::sta_sonido.
    static constexpr const char* kNotifMusica = "ActualizarMusica";
    // Posted (no data) after a language change, once every text assigner shows the new
    // language: for texts and captions a screen sets itself.
    static constexpr const char* kNotifIdioma = "ActualizarIdioma";

    // At start: applies everything stored. A language given on the command line wins over
    // the stored one (it names the device's language for that run).
    static void AplicarAlArrancar(bool languageFromCommandLine);

    static int VolumenMusica();
    static int VolumenEfectos();
    static void SetVolumenMusica(int v);
    static void SetVolumenEfectos(int v);
    // The music volume it had before it was last turned down to 0 in this run (the
    // highest when it never was).
    static int UltimoVolumenAudible();
    static bool PantallaCompleta();
    static void SetPantallaCompleta(bool on);
    static std::string Idioma();
    static void SetIdioma(const std::string& code);
    static ModoTactil ControlesTactiles();
    static void SetControlesTactiles(ModoTactil m);
};

} // namespace lb
