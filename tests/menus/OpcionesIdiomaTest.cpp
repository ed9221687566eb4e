// The language chosen on the options page takes hold at once: every text and caption of the
// scene, the options page's own and those of the screen behind it, reads as it does in a run
// that starts with that language stored. From the main menu and from a level's pause menu,
// Spanish to English and back.
#include "MenuRun.hpp"
#include "level/LevelManager.hpp"
#include "platform/audio/AudioSource.hpp"
#include "menus/MenuOpciones.hpp"
#include "menus/Opciones.hpp"
#include "platform/Assets.hpp"
#include "platform/Transform.hpp"
#include "platform/ui/Image.hpp"
#include "screens/Pausa.hpp"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace lb;
using lbtest::MenuRun;

namespace {

std::string PathOf(const GameObject& g) {
    std::string path = g.name;
    for (const Transform* t = g.transform().parent(); t; t = t->parent()) path = t->gameObject().name + "/" + path;
    return path;
}

// Every text and image of the scene, hidden ones too (they show later in the same language).
std::vector<std::string> LoQueSeLee(const Scene& scene) {
    std::vector<std::string> out;
    for (const Text* t : scene.FindComponents<Text>(true)) out.push_back(PathOf(t->gameObject()) + " = " + t->text);
    for (const Image* i : scene.FindComponents<Image>(true))
        if (i->sprite) out.push_back(PathOf(i->gameObject()) + " = [" + i->sprite->sheet + ":" + i->sprite->name + "]");
    return out;
}

struct Caso {
    const char* nombre;
    int escena;  // 0 the main menu, 1 the first level (options from its pause menu)
    const char* dispositivo;
    const char* elegido;
    bool musica = true; // off: the pause menu's switch shows its other caption
};

void AbrirOpciones(MenuRun& run, int escena) {
    if (escena != 0) {
        Pausa* pausa = Pausa::Find();
        ASSERT_NE(pausa, nullptr);
        pausa->Pausar();
        run.Frames(1);
    }
    MenuOpciones* menu = run.scene().FindComponent<MenuOpciones>();
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(run.Click(PathOf(menu->gameObject()) + "/BtnOpciones"));
    run.Frames(1);
    ASSERT_TRUE(menu->abierto());
}

// Presses the language row's ">" until the wanted language shows, as a player does.
void ElegirIdioma(MenuRun& run, const std::string& code) {
    for (int i = 0; i < 3 && Opciones::Idioma() != code; ++i) {
        std::vector<Transform*> mas;
        for (Transform* c : run.Object("PantallaOpciones/PaginaOpciones")->transform().children())
            if (c->gameObject().name == "Mas") mas.push_back(c);
        ASSERT_GE(mas.size(), 4u);
        mas[3]->gameObject().GetComponent<Button>()->Click(); // the fourth row: the language
        run.Frames(1);
    }
    ASSERT_EQ(Opciones::Idioma(), code);
}

class IdiomaAlMomento : public ::testing::TestWithParam<Caso> {};

TEST_P(IdiomaAlMomento, TodoSeLeeEnElNuevoIdioma) {
    const Caso& c = GetParam();
    std::vector<std::string> cambiado, deInicio;
    {
        MenuRun run(c.dispositivo);
        if (c.escena != 0) {
            ASSERT_TRUE(run.Saved("Ana", 1));
        }
        if (!c.musica) Opciones::SetVolumenMusica(0);
        ASSERT_TRUE(run.Load(c.escena));
        run.Frames(3);
        AbrirOpciones(run, c.escena);
        if (HasFatalFailure()) return;
        ElegirIdioma(run, c.elegido);
        if (HasFatalFailure()) return;
        EXPECT_EQ(run.TextOf("PantallaOpciones/PaginaOpciones/Titulo"),
                  std::string(c.elegido) == "en" ? "OPTIONS" : "OPCIONES");
        cambiado = LoQueSeLee(run.scene());
    }
    {
        // The same device with the language already stored: what the next run shows.
        MenuRun run(c.dispositivo);
        if (c.escena != 0) {
            ASSERT_TRUE(run.Saved("Ana", 1));
        }
        if (!c.musica) Opciones::SetVolumenMusica(0);
        Opciones::SetIdioma(c.elegido);
        ASSERT_TRUE(run.Load(c.escena));
        run.Frames(3);
        AbrirOpciones(run, c.escena);
        if (HasFatalFailure()) return;
        // The clicks of the first run: one frame each.
        const int clicks = std::string(c.elegido) == "es" ? 1 : 2;
        run.Frames(clicks);
        deInicio = LoQueSeLee(run.scene());
    }
    LevelManager::sta_sonido = true;
    AudioListener::SetMusicVolume(1);
    ASSERT_FALSE(deInicio.empty());
    ASSERT_EQ(cambiado.size(), deInicio.size());
    for (size_t i = 0; i < cambiado.size(); ++i) EXPECT_EQ(cambiado[i], deInicio[i]);
}

INSTANTIATE_TEST_SUITE_P(Opciones, IdiomaAlMomento,
                         ::testing::Values(Caso{"MenuPrincipal_es_a_en", 0, "es", "en"},
                                           Caso{"MenuPrincipal_en_a_es", 0, "en", "es"},
                                           Caso{"Pausa_es_a_en", 1, "es", "en"},
                                           Caso{"Pausa_en_a_es", 1, "en", "es"},
                                           Caso{"PausaSinMusica_es_a_en", 1, "es", "en", false},
                                           Caso{"PausaSinMusica_en_a_es", 1, "en", "es", false}),
                         [](const auto& info) { return std::string(info.param.nombre); });

} // namespace
