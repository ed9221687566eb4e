/*
 * Turns a finished level's statistics into profile totals, online posts and the choice of the next
 * scene. Awake finds the texts; Start then finds the buttons and controllers, loads the profile
 * and works out levelToSave, so that value is ready before a button is pressed. The main menu and
 * next level buttons both go through GuardarResultados, which sums first because the leaderboard,
 * the achievements and the save read the summed totals; a failed save keeps the player on the
 * screen. Lookups may come back empty, so a missing text or button is skipped and missing
 * statistics show as zero.
 */
#include "screens/MenuFinNivel.hpp"

#include "level/EstadistJuego.hpp"
#include "level/LevelManager.hpp"
#include "localisation/ControladorDiccionarios.hpp"
#include "persistence/AccesoFicheros.hpp"
#include "platform/Engine.hpp"
#include "platform/Log.hpp"
#include "platform/Math.hpp"
#include "platform/Scene.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Text.hpp"
#include "services/GPGSIds.hpp"

#include <algorithm>
#include <cmath>

namespace lb {

namespace {
// Finds the named child of parent and searches from there down for the component. Gives null when
// the child is missing, so the results are tested before use.
template <class T> T* ChildComponent(const Transform& parent, const char* name) {
    Transform* t = parent.Find(name);
    return t ? t->gameObject().GetComponentInChildren<T>(true) : nullptr;
}

// The active scene is searched first, so its object wins over one of the same name in the
// persistent scene. Null when neither has it.
GameObject* FindAnywhere(const char* name) {
    SceneManager& sm = Engine::Current().scenes();
    GameObject* g = sm.hasActiveScene() ? sm.activeScene().Find(name) : nullptr;
    return g ? g : sm.persistentScene().Find(name);
}
} // namespace

void MenuFinNivel::Awake() {
    const Transform& t = transform();
    txtTiempo = ChildComponent<Text>(t, "TxtTiempo");
    txtEnemigos = ChildComponent<Text>(t, "TxtEnemi");
    txtNiveles = ChildComponent<Text>(t, "TxtNivelFin");
    txtItems = ChildComponent<Text>(t, "TxtItem");
    txtPuntosTotales = ChildComponent<Text>(t, "TxtPuntos");
    txtVidas = ChildComponent<Text>(t, "TxtVidas");
    txtMensaje = ChildComponent<Text>(t, "TxtMensaje");
    // Without a notice text of its own the screen borrows the title, and a notice then replaces
    // the title's words.
    if (!txtMensaje) txtMensaje = ChildComponent<Text>(t, "TxtTitulo");
}

void MenuFinNivel::Start() {
    // The tutorial is taken to be the last scene in the build: with 32 scenes its index is 31. Set
    // first, because the level text and CalcularLevelToSave compare with it.
    levelTutorial = Engine::Current().scenes().sceneCountInBuildSettings() - 1;

    const Transform& t = transform();
    btn_guardarSal = ChildComponent<Button>(t, "TxtMenuPrincipal");
    btn_repetirNiv = ChildComponent<Button>(t, "TxtResetNivel");
    btn_siguienteNiv = ChildComponent<Button>(t, "TxtSigNivel");
    if (btn_guardarSal) btn_guardarSal->onClick.AddListener([this] { Btn_MenuPrincipal(); });
    if (btn_repetirNiv) btn_repetirNiv->onClick.AddListener([this] { Btn_repetirNivel(); });
    if (btn_siguienteNiv) btn_siguienteNiv->onClick.AddListener([this] { Btn_siguienteNivel(); });

    if (GameObject* g = FindAnywhere("LevelManager")) levelManager = g->GetComponent<LevelManager>();
    if (GameObject* g = FindAnywhere("AccesoFicheros")) accesFich = g->GetComponent<AccesoFicheros>();
    if (GameObject* g = FindAnywhere("CanvasInfo")) estadist = g->GetComponent<EstadistJuego>();

    // jugador stays empty without a file service or a chosen name; the summing and saving methods
    // test for that and do nothing.
    if (accesFich && Jugador::sta_namePlayer && !Jugador::sta_namePlayer->empty())
        jugador = accesFich->CargarPartida(*Jugador::sta_namePlayer);

    ActualizarTxtFinNivel();
    CalcularLevelToSave();
    if (levelManager && levelManager->asistenciaUsada && txtMensaje) {
        txtMensaje->text = ControladorDiccionarios::ObtenerTexto(TextKey::TxtAsistUsada,
                                                                 "Con ayudas: sin marcador ni logros");
        txtMensaje->SetEnabled(true);
    }
    // After the tutorial the next button starts the game proper.
    if (Nivel() == levelTutorial && btn_siguienteNiv)
        if (Text* label = btn_siguienteNiv->GetComponent<Text>())
            label->text = ControladorDiccionarios::ObtenerTexto(TextKey::MenuFinBtnComenz, "EMPEZAR PARTIDA");
    if (!jugador) {
        // The buttons still lead on; nothing is created or saved for a profile we cannot read.
        Log::Line("End of level: no readable profile, the results are not saved");
        // Shares its text with the assist notice above and comes later, so it replaces that one
        // when both apply.
        Avisar("Sin perfil de jugador: los resultados no se guardarán",
               "No player profile: these results will not be saved");
    }
}

// Without a level controller the active scene's build index serves as the level number.
int MenuFinNivel::Nivel() const {
    return levelManager ? levelManager->Nivel() : Engine::Current().scenes().activeScene().buildIndex();
}

// Each life left is worth 10 points: 340 points with 3 lives give 370. The 10LL makes the product
// 64-bit, so it cannot overflow before SaturatingAdd limits the sum.
std::int32_t MenuFinNivel::PuntuacionTotal() const {
    const int puntos = estadist ? estadist->puntuacion : 0;
    const int vidas = levelManager ? levelManager->NumVidas() : 0;
    return mathf::SaturatingAdd(puntos, 10LL * vidas);
}

void MenuFinNivel::ActualizarTxtFinNivel() {
    // Minutes and seconds of the play time; hours are not shown.
    const double t = estadist ? std::max(0.0, estadist->CalcularTiempo()) : 0.0;
    // 3725.8 seconds become 3725, shown as "2 m 5 s": the 62 whole minutes wrap at 60.
    const long total = static_cast<long>(std::floor(t));
    if (txtTiempo) txtTiempo->text = std::to_string((total / 60) % 60) + " m " + std::to_string(total % 60) + " s";
    if (txtEnemigos) txtEnemigos->text = std::to_string(estadist ? estadist->enemigos : 0);
    const int s = Nivel();
    // The tutorial shows as 0 instead of its high scene index.
    if (txtNiveles) txtNiveles->text = s < levelTutorial ? std::to_string(s) : "0";
    if (txtItems)
        txtItems->text = std::to_string(estadist ? estadist->items : 0) + " / " +
                         std::to_string(estadist ? estadist->NumItems() : 0);
    if (txtVidas) txtVidas->text = std::to_string(levelManager ? levelManager->NumVidas() : 0);
    if (txtPuntosTotales) txtPuntosTotales->text = std::to_string(PuntuacionTotal());
}

// With levelTutorial at 31, finishing level 5 as the furthest gives 6, replaying 3 with the
// profile at 7 keeps 7, and starting 9 directly with the profile at 6 gives 9.
void MenuFinNivel::CalcularLevelToSave() {
    if (!jugador) return;
    const std::int32_t l = jugador->Level();
    const std::int32_t s = Nivel();
    if (s == l) {
        // The furthest level was finished: the next one opens. Past the tutorial there is no
        // scene, so finishing the tutorial as the furthest level keeps it.
        levelToSave = std::min(l + 1, levelTutorial);
    } else if (s < l) {
        levelToSave = l;
    } else if (s == levelTutorial) {
        levelToSave = 1;
    } else {
        // A level beyond the profile's, started directly: progress is never lowered.
        levelToSave = std::max(l, s);
    }
}

// The totals are computed afresh from the loaded profile, not added to the previous totalScore, so
// pressing a button again after a failed save does not count the level twice. That holds only
// while jugador keeps its old totals.
void MenuFinNivel::SumarPuntuaciones() {
    if (!jugador) return;
    // Totals near the 32-bit limit stay at it: a wrapped sum would save a negative score.
    totalScore = mathf::SaturatingAdd(jugador->Score(), PuntuacionTotal());
    totalItems = mathf::SaturatingAdd(jugador->Items(), estadist ? estadist->items : 0);
    totalEnemies = mathf::SaturatingAdd(jugador->Enemies(), estadist ? estadist->enemigos : 0);
}

// Works on a copy of the list and skips an entry already there, so a second try adds no duplicate.
// The list goes back into jugador, from where GuardarResultados hands it to the save, so this must
// run before it.
void MenuFinNivel::ComprobarLogroItems() {
    if (!jugador || !estadist || estadist->items != estadist->NumItems()) return;
    const std::int32_t entry = jugador->Level() - 1;
    std::vector<std::int32_t> list = jugador->ItemsCompleted();
    if (std::find(list.begin(), list.end(), entry) != list.end()) return;
    list.push_back(entry);
    jugador->SetItemsCompleted(std::move(list));
}

// Needs SumarPuntuaciones first: the leaderboard gets the profile's running total, not this
// level's points.
void MenuFinNivel::ActualizarPuntosGoogle() {
    // A level played with an assist counts for the profile, not for the rankings.
    if (!levelManager || levelManager->asistenciaUsada) return;
    levelManager->PostToLeaderBoard(totalScore);
    ActualizarLogrosItems(progresoLogro);
    ActualizarLogrosEnemigos(progresoLogro);
    ActualizarLogrosNiveles(progresoLogro);
}

// Compares the running total with the threshold: 50 saved items plus 6 from this level make 56,
// which passes 55 and posts. A later level posts again, as no earlier post is remembered here.
void MenuFinNivel::ActualizarLogrosItems(double puntosXP) {
    if (levelManager && totalItems >= logroItems)
        levelManager->PostToAchivement(GPGSIds::achievement_55_seales_wifi_recogidas(), puntosXP);
}

void MenuFinNivel::ActualizarLogrosEnemigos(double puntosXP) {
    if (levelManager && totalEnemies >= logroEnemigos)
        levelManager->PostToAchivement(GPGSIds::achievement_5_enemigos_vencidos(), puntosXP);
}

// Unlike the item and enemy achievements, this goes by the level just finished, so replaying level
// 10 posts again. Only an exact match counts; other levels leave id null and post nothing.
void MenuFinNivel::ActualizarLogrosNiveles(double puntosXP) {
    if (!levelManager) return;
    const std::string* id = nullptr;
    switch (Nivel()) {
    case 1: id = &GPGSIds::achievement_first_level_completed(); break;
    case 10: id = &GPGSIds::achievement_10_niveles_completados(); break;
    case 20: id = &GPGSIds::achievement_20_niveles_completados(); break;
    case 30: id = &GPGSIds::achievement_30_niveles_completados(); break;
    default: break;
    }
    if (id) levelManager->PostToAchivement(*id, puntosXP);
}

// True means the screen may be left, which includes the cases where nothing was written.
bool MenuFinNivel::GuardarResultados() {
    // Without a profile the results are neither posted nor saved.
    if (!jugador) return true;
    SumarPuntuaciones();
    ComprobarLogroItems();
    ActualizarPuntosGoogle();
    if (!accesFich) return true;
    const ProfileFileResult r = accesFich->GuardarPartida(jugador->Name(), levelToSave, totalScore, totalItems,
                                                          totalEnemies, jugador->ItemsCompleted());
    if (r) return true;
    // Leaving now would lose the level's results: stay, say why, let the player try again.
    Log::Line("End of level: " + r.error);
    Avisar("No se pudo guardar la partida: " + r.error, "The game could not be saved: " + r.error);
    return false;
}

void MenuFinNivel::Btn_MenuPrincipal() {
    if (!GuardarResultados()) return;
    Engine::Current().scenes().LoadScene(0);
    if (levelManager) levelManager->ResetearValores();
}

void MenuFinNivel::Btn_siguienteNivel() {
    if (!GuardarResultados()) return;
    if (Nivel() < levelTutorial) {
        if (levelManager) levelManager->CargarSiguienteNivel();
        return;
    }
    // After the tutorial the first level follows.
    Engine::Current().scenes().LoadScene(1);
    if (levelManager) levelManager->ResetearValores();
}

// Bypasses GuardarResultados, so this attempt's points, items and enemies are dropped.
void MenuFinNivel::Btn_repetirNivel() {
    if (levelManager) levelManager->ReiniciarNivel();
}

// Any device language other than English gets the Spanish text. The latest notice overwrites the
// one before.
void MenuFinNivel::Avisar(const std::string& spanish, const std::string& english) {
    if (!txtMensaje) return;
    txtMensaje->text = ControladorDiccionarios::DeviceLanguage() == SystemLanguage::English ? english : spanish;
    txtMensaje->SetEnabled(true);
}

} // namespace lb
