/*
 * Exercises the end-of-level screen against a real save file in a scratch directory: the results
 * it shows, what its buttons save and post, and which scene they lead to. A test sets up an
 * EndScreen, usually writes a profile, loads a level, and then sets the results and enables the
 * screen. It presses a button through onClick and compares the file read back, the recorded posts
 * and the scene index. The save-file object has to exist before the level loads, and a scene
 * change shows only after another frame. The player name and the recorded posts are static, so the
 * fixture resets them for each test.
 */
#include "level/EstadistJuego.hpp"
#include "level/LevelFixture.hpp"
#include "level/LevelManager.hpp"
#include "persistence/AccesoFicheros.hpp"
#include "persistence/Jugador.hpp"
#include "platform/Scene.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Text.hpp"
#include "screens/MenuFinNivel.hpp"
#include "services/GPGSIds.hpp"
#include "services/PlayGamesController.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

using namespace lb;
namespace fs = std::filesystem;

namespace {

// The level cast plus what the end-of-level screen needs: its result texts, buttons on the
// three captions, a message text, the screen itself (disabled), 12 wifi items, and the
// save-file object of the menu (kept across loads) over a scratch data directory.
struct EndScreen {
    LevelFixture f;
    fs::path data;
    AccesoFicheros* acceso = nullptr;
    // Read by AddScreen while a scene is being built, so a change counts only if it is made before
    // Load.
    bool withMessage = true;

    // Build indices follow the list: the menu is 0, level n is n, and the tutorial is lastLevel +
    // 1. With the default of 2 the tutorial is scene 3; with 30 it is scene 31.
    explicit EndScreen(int lastLevel = 2) {
        // mkdtemp replaces the six X's in place with a unique suffix, hence the writable string,
        // which holds the real path afterwards.
        std::string tmpl = (fs::temp_directory_path() / "lastbar-screens-XXXXXX").string();
        if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
        data = tmpl;
        f.engine.app().SetDataDir(data.string());
        // Menu, Nivel_1 .. Nivel_<lastLevel>, Tutorial.
        std::vector<std::string> list{"scenes/Menu.json"};
        for (int i = 1; i <= lastLevel; ++i) list.push_back("scenes/Nivel_" + std::to_string(i) + ".json");
        list.push_back("scenes/Tutorial.json");
        f.engine.scenes().SetBuildList(list);
        // The hook keeps a pointer to this object, so an EndScreen must stay where it was built
        // for as long as the fixture can load scenes.
        f.extra = [this](Scene& s) { AddScreen(s); };
        // Both are static and outlive a fixture: without the reset, a name or a post from an
        // earlier test would show up in this one.
        Jugador::sta_namePlayer.reset();
        PlayGamesController::ClearPostsSeen();
    }
    // Runs before the members are destroyed, so the directory goes while the engine still exists.
    // The error_code overload reports a failed removal without throwing, which a destructor must
    // not do.
    ~EndScreen() {
        std::error_code ec;
        fs::remove_all(data, ec);
        Jugador::sta_namePlayer.reset();
    }

    void AddScreen(Scene& s) {
        GameObject* fin = s.Find("CanvasFinNivel");
        // A scene without the end-of-level canvas gets none of the additions, wifi items included.
        if (!fin) return;
        for (const char* name : {"TxtTiempo", "TxtEnemi", "TxtNivelFin", "TxtItem", "TxtPuntos", "TxtVidas"}) {
            GameObject* g = s.CreateObject(name, &fin->transform());
            EnsureRectTransform(*g);
            g->AddComponent<Text>();
        }
        if (withMessage) {
            // Starts disabled, so a test that finds it enabled knows the screen had something to
            // tell.
            GameObject* g = s.CreateObject("TxtMensaje", &fin->transform());
            EnsureRectTransform(*g);
            g->AddComponent<Text>()->SetEnabled(false);
        }
        // The captions must already be on the canvas: the result of Find is used unchecked, and
        // only the Button is added here.
        for (const char* name : {"TxtMenuPrincipal", "TxtResetNivel", "TxtSigNivel"})
            fin->transform().Find(name)->gameObject().AddComponent<Button>();
        // Left disabled because the screen takes its results when it is enabled; enabled at load,
        // it would read them before the level was played.
        fin->AddComponent<MenuFinNivel>()->SetEnabled(false);
        // These twelve are the total in "11 / 12" and the number a level needs for its
        // completed-items record.
        for (int i = 0; i < 12; ++i) s.CreateObject("Wifi")->tag = "Item";
    }
    // The menu's save-file object, made once: it survives the level loads.
    void Files() {
        // An object can only be created in an active scene, so the menu is loaded first when there
        // is none yet.
        if (!f.engine.scenes().hasActiveScene()) f.Load(0);
        GameObject* g = f.scene().CreateObject("AccesoFicheros");
        acceso = g->AddComponent<AccesoFicheros>();
    }
    // Writes the starting profile for "Ana" and makes the save-file object on first use. It
    // returns void because ASSERT_TRUE leaves the function with a plain return; a failure here
    // ends this helper, not the test that called it.
    void Profile(int level, int score = 0, int items = 0, int enemies = 0, std::vector<std::int32_t> done = {}) {
        if (!acceso) Files();
        ASSERT_TRUE(acceso->GuardarPartida("Ana", level, score, items, enemies, std::move(done)));
    }
    // Loads the profile again through the save-file object, so Files or Profile must have run
    // first. An empty optional means no profile could be read.
    std::optional<Jugador> Saved() { return acceso->CargarPartida("Ana"); }

    MenuFinNivel& menu() { return *f.scene().Find("CanvasFinNivel")->GetComponent<MenuFinNivel>(); }
    std::string Txt(const char* name) {
        return f.scene().Find("CanvasFinNivel")->transform().Find(name)->gameObject().GetComponent<Text>()->text;
    }
    Button& Btn(const char* name) {
        return *f.scene().Find("CanvasFinNivel")->transform().Find(name)->gameObject().GetComponent<Button>();
    }
    // The level's results, then the screen as the level controller shows it.
    void Finish(int puntos, int items, int enemigos, int vidas = 3) {
        EstadistJuego& st = f.stats();
        st.puntuacion = puntos;
        st.items = items;
        st.enemigos = enemigos;
        f.lm().numVidas = vidas;
        // Enabled only after the results and lives are set, since the screen works from them; the
        // frame that follows lets it fill its texts.
        menu().SetEnabled(true);
        f.Frames(1);
    }
    // The leaderboard score is left out and the posting order kept, so callers compare against an
    // ordered list.
    std::vector<std::string> Achievements() const {
        std::vector<std::string> ids;
        for (const auto& p : PlayGamesController::postsSeen())
            if (p.id != GPGSIds::leaderboard_total_score()) ids.push_back(p.id);
        return ids;
    }
    int SceneIndex() { return f.scene().buildIndex(); }
};

TEST(ScreensMenuFinNivel, ShowsTheLevelsResults) {
    EndScreen e;
    e.Profile(1);
    ASSERT_TRUE(e.f.Load(1));
    e.f.Frames(2);
    // 2 min 5 s of play time, without the inactive time.
    EstadistJuego& st = e.f.stats();
    // Pushes the inactive time back until 125.4 s of play remain. The fraction keeps the display
    // at 5 s although Finish runs one more frame.
    st.tiempoInactivo = e.f.engine.time().timeSinceLevelLoad() - 125.4;
    e.Finish(40, 11, 2);
    EXPECT_EQ(e.Txt("TxtTiempo"), "2 m 5 s");
    EXPECT_EQ(e.Txt("TxtEnemi"), "2");
    EXPECT_EQ(e.Txt("TxtNivelFin"), "1");
    EXPECT_EQ(e.Txt("TxtItem"), "11 / 12");
    EXPECT_EQ(e.Txt("TxtVidas"), "3");
    EXPECT_EQ(e.Txt("TxtPuntos"), "70"); // 40 points + 10 per life
    EXPECT_EQ(e.menu().PuntuacionTotal(), 70);
    // The build list is menu, two levels, tutorial, which puts the tutorial at index 3.
    EXPECT_EQ(e.menu().levelTutorial, 3);
    ASSERT_TRUE(e.menu().jugador);
    EXPECT_EQ(e.menu().jugador->Name(), "Ana");
}

TEST(ScreensMenuFinNivel, TimeShowsMinutesAndSecondsOnly) {
    for (const double seconds : {0.2, 59.9, 3663.5}) { // the hour of 61 m 3 s is dropped
        SCOPED_TRACE(seconds);
        EndScreen e;
        ASSERT_TRUE(e.f.Load(1));
        e.f.stats().tiempoInactivo = e.f.engine.time().timeSinceLevelLoad() - seconds;
        e.Finish(0, 0, 0);
        // 3663.5 s is 1 h 1 min 3 s, so the minutes shown are 61 modulo 60. The 59.9 case shows
        // that seconds are cut, not rounded up to a minute.
        EXPECT_EQ(e.Txt("TxtTiempo"), seconds < 1 ? "0 m 0 s" : seconds < 60 ? "0 m 59 s" : "1 m 3 s");
    }
}

TEST(ScreensMenuFinNivel, TheRealRoadEnablesItAfterTheChargingBar) {
    EndScreen e;
    e.Profile(1);
    ASSERT_TRUE(e.f.Load(1));
    e.f.stats().puntuacion = 4;
    e.f.lm().MostrarFinDeNivel();
    // The two waits, 2.9 s and then 0.2 s, bracket the moment of enabling: still off at 2.9 s, on
    // by 3.1 s.
    e.f.Seconds(2.9f);
    EXPECT_FALSE(e.menu().enabled());
    e.f.Seconds(0.2f);
    ASSERT_TRUE(e.menu().isActiveAndEnabled());
    // 4 points plus 10 for each of the 3 lives the level starts with; Finish is not used here, so
    // nothing else sets them.
    EXPECT_EQ(e.Txt("TxtPuntos"), "34");
    EXPECT_EQ(e.menu().levelToSave, 2);
}

// The profile's level before play, the scene played, and the level expected both on the screen and
// in the file.
struct SaveCase {
    int profileLevel, scene, saved;
};

TEST(ScreensMenuFinNivel, LevelToSave) {
    // Menu, levels 1..30, tutorial 31.
    const SaveCase cases[] = {
        {4, 4, 5},    // the furthest level: the next one opens
        {4, 2, 4},    // an earlier level replayed
        {4, 31, 1},   // the tutorial
        {30, 30, 31}, // the last real level: the tutorial's number
        {2, 5, 5},    // started beyond the profile: the larger, progress never lowered
        {31, 31, 31}, // the tutorial as the furthest: no scene lies past it
    };
    for (const SaveCase& c : cases) {
        SCOPED_TRACE("profile " + std::to_string(c.profileLevel) + ", scene " + std::to_string(c.scene));
        EndScreen e(30);
        e.Profile(c.profileLevel);
        ASSERT_TRUE(e.f.Load(c.scene));
        e.Finish(0, 0, 0);
        EXPECT_EQ(e.menu().levelToSave, c.saved);
        // The tutorial has no level number of its own and shows as 0, not as its build index 31.
        EXPECT_EQ(e.Txt("TxtNivelFin"), c.scene == 31 ? "0" : std::to_string(c.scene));
        e.Btn("TxtMenuPrincipal").onClick.Invoke();
        ASSERT_TRUE(e.Saved());
        EXPECT_EQ(e.Saved()->Level(), c.saved);
    }
}

TEST(ScreensMenuFinNivel, MainMenuAddsTheResultsSavesPostsAndLeaves) {
    EndScreen e;
    e.Profile(1, 100, 50, 4, {7});
    ASSERT_TRUE(e.f.Load(1));
    e.Finish(40, 5, 1);
    e.Btn("TxtMenuPrincipal").onClick.Invoke();
    // Read before another frame runs: the save is complete when the press returns, while the scene
    // change is still pending.
    const auto saved = e.Saved();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->Name(), "Ana");
    EXPECT_EQ(saved->Level(), 2);
    EXPECT_EQ(saved->Score(), 170); // 100 + 40 + 3 lives x 10
    EXPECT_EQ(saved->Items(), 55);
    EXPECT_EQ(saved->Enemies(), 5);
    EXPECT_EQ(saved->ItemsCompleted(), std::vector<std::int32_t>{7}); // 5 of 12: no record
    const auto& posts = PlayGamesController::postsSeen();
    ASSERT_FALSE(posts.empty());
    EXPECT_EQ(posts.front().id, GPGSIds::leaderboard_total_score());
    EXPECT_EQ(posts.front().value, 170.0);
    // The leaderboard post comes first and carries the total, so the check of the achievement
    // posts starts at index 1.
    for (size_t i = 1; i < posts.size(); ++i) EXPECT_EQ(posts[i].value, 200.0);
    EXPECT_EQ(e.Achievements(),
              (std::vector<std::string>{GPGSIds::achievement_55_seales_wifi_recogidas(),
                                        GPGSIds::achievement_5_enemigos_vencidos(),
                                        GPGSIds::achievement_first_level_completed()}));
    // The menu loads at the end of the frame; the profile in memory is unchanged.
    EXPECT_EQ(e.menu().jugador->Score(), 100);
    e.f.Frames(1);
    EXPECT_EQ(e.SceneIndex(), 0);
}

// The second press comes before any frame, with the screen still there. Each press adds to the
// profile as it was loaded: 10 + 20 + 1 life x 10 = 40. Adding to the already raised total would
// give 70.
TEST(ScreensMenuFinNivel, TwoPressesSaveTheSameValues) {
    EndScreen e;
    e.Profile(1, 10, 0, 0);
    ASSERT_TRUE(e.f.Load(1));
    e.Finish(20, 0, 0, 1);
    e.Btn("TxtMenuPrincipal").onClick.Invoke();
    e.Btn("TxtMenuPrincipal").onClick.Invoke();
    EXPECT_EQ(e.Saved()->Score(), 40);
}

// Totals near the 32-bit limit stay at it instead of wrapping to a negative score, and the
// saved file reads back.
TEST(ScreensMenuFinNivel, TotalsSaturateAtTheLargestValue) {
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    struct Case {
        const char* what;
        std::int32_t score, items, enemies;
        std::int32_t savedScore, savedItems, savedEnemies;
    };
    // The first score would reach 2147483670, 23 past the limit. In the last case the sums for
    // score, items and enemies are compared at the limit too: kMax - 70 + 70 lands on it exactly,
    // without being cut.
    const Case cases[] = {
        {"score at the edge", 2147483600, 0, 0, kMax, 5, 1},
        {"items and enemies at the edge", 100, kMax - 2, kMax, 170, kMax, kMax},
        {"just below the edge", kMax - 70, kMax - 5, kMax - 1, kMax, kMax, kMax},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EndScreen e;
        e.Profile(1, c.score, c.items, c.enemies);
        ASSERT_TRUE(e.f.Load(1));
        e.Finish(40, 5, 1); // 40 + 3 lives x 10 = 70 points
        e.Btn("TxtMenuPrincipal").onClick.Invoke();
        const auto saved = e.Saved();
        ASSERT_TRUE(saved) << "the saved profile reads back";
        EXPECT_EQ(saved->Score(), c.savedScore);
        EXPECT_EQ(saved->Items(), c.savedItems);
        EXPECT_EQ(saved->Enemies(), c.savedEnemies);
    }
}

// Profile totals, the scene played and the ids expected in posting order. The pointers refer to
// the strings the GPGSIds accessors return by reference.
struct ThresholdCase {
    int profileItems, profileEnemies, scene;
    std::vector<const std::string*> expected;
};

TEST(ScreensMenuFinNivel, AchievementThresholds) {
    // Items and enemies are tried one below and exactly at 55 and 5. Scenes 2 and 11 earn nothing
    // by themselves, so the first rows isolate the totals and the last shows that 10 is matched
    // exactly, not as a minimum.
    const ThresholdCase cases[] = {
        {54, 4, 2, {}},
        {55, 4, 2, {&GPGSIds::achievement_55_seales_wifi_recogidas()}},
        {54, 5, 2, {&GPGSIds::achievement_5_enemigos_vencidos()}},
        {0, 0, 1, {&GPGSIds::achievement_first_level_completed()}},
        {0, 0, 10, {&GPGSIds::achievement_10_niveles_completados()}},
        {0, 0, 20, {&GPGSIds::achievement_20_niveles_completados()}},
        {0, 0, 30, {&GPGSIds::achievement_30_niveles_completados()}},
        {0, 0, 11, {}},
    };
    for (const ThresholdCase& c : cases) {
        SCOPED_TRACE("items " + std::to_string(c.profileItems) + ", enemies " + std::to_string(c.profileEnemies) +
                     ", scene " + std::to_string(c.scene));
        EndScreen e(30);
        // The profile stands at the scene being played, so finishing it counts as finishing the
        // furthest level.
        e.Profile(c.scene, 0, c.profileItems, c.profileEnemies);
        ASSERT_TRUE(e.f.Load(c.scene));
        e.Finish(0, 0, 0); // this level adds nothing: the totals are the profile's
        e.Btn("TxtSigNivel").onClick.Invoke();
        std::vector<std::string> expected;
        for (const std::string* id : c.expected) expected.push_back(*id);
        EXPECT_EQ(e.Achievements(), expected);
    }
}

TEST(ScreensMenuFinNivel, ItemsCompletedRecord) {
    struct Case {
        int items;
        std::vector<std::int32_t> before, after;
    };
    const Case cases[] = {
        {12, {}, {1}},     // all 12 of 12: L - 1 recorded (L = 2)
        {12, {1}, {1}},    // already there: nothing added
        {11, {}, {}},      // 11 of 12: nothing
        {12, {5}, {5, 1}}, // added after the others
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.items);
        EndScreen e;
        e.Profile(2, 0, 0, 0, c.before);
        ASSERT_TRUE(e.f.Load(2));
        e.Finish(0, c.items, 0);
        e.Btn("TxtMenuPrincipal").onClick.Invoke();
        EXPECT_EQ(e.Saved()->ItemsCompleted(), c.after);
    }
}

// With two levels, scene 2 leads on to the tutorial at index 3, and the tutorial leads back to
// scene 1. The saved level matches the scene that loads in all three cases.
TEST(ScreensMenuFinNivel, NextLevelLoadsTheFollowingSceneOrTheFirstAfterTheTutorial) {
    for (const int scene : {1, 2, 3}) {
        SCOPED_TRACE(scene);
        EndScreen e;
        e.Profile(scene == 3 ? 1 : scene); // a new player's tutorial
        ASSERT_TRUE(e.f.Load(scene));
        e.Finish(0, 0, 0);
        e.Btn("TxtSigNivel").onClick.Invoke();
        e.f.Frames(1);
        EXPECT_EQ(e.SceneIndex(), scene == 3 ? 1 : scene + 1);
        EXPECT_EQ(e.Saved()->Level(), scene == 3 ? 1 : scene + 1);
    }
}

TEST(ScreensMenuFinNivel, RepeatReloadsWithoutSaving) {
    EndScreen e;
    e.Profile(1, 10);
    ASSERT_TRUE(e.f.Load(1));
    e.Finish(40, 12, 3);
    // The scene index is 1 before and after a repeat, so only the load counter can prove that the
    // level was loaded again.
    const int loads = e.f.loads;
    e.Btn("TxtResetNivel").onClick.Invoke();
    e.f.Frames(1);
    EXPECT_EQ(e.f.loads, loads + 1);
    EXPECT_EQ(e.SceneIndex(), 1);
    // Saving would have made this 80: 10 + 40 points + 3 lives x 10.
    EXPECT_EQ(e.Saved()->Score(), 10);
    EXPECT_EQ(e.Saved()->Level(), 1);
    EXPECT_TRUE(PlayGamesController::postsSeen().empty());
}

// A profile can be missing in two ways: the save-file object exists but has no file for the named
// player, or there is no such object at all. Both must behave alike.
TEST(ScreensMenuFinNivel, WithoutAProfileTheButtonsLeadOnAndNothingIsSaved) {
    for (const bool filesObject : {true, false}) {
        SCOPED_TRACE(filesObject ? "no profile file" : "no save-file object");
        EndScreen e;
        if (filesObject) e.Files();
        Jugador::sta_namePlayer = "Nadie";
        ASSERT_TRUE(e.f.Load(1));
        e.Finish(40, 3, 1);
        EXPECT_FALSE(e.menu().jugador);
        EXPECT_EQ(e.Txt("TxtPuntos"), "70"); // the results still show
        // Fetched as a component because Txt returns only the string, and here the enabled state
        // matters as well.
        const Text& msg = *e.f.scene().Find("CanvasFinNivel")->transform().Find("TxtMensaje")->gameObject().GetComponent<Text>();
        EXPECT_TRUE(msg.enabled());
        EXPECT_FALSE(msg.text.empty());
        e.Btn("TxtSigNivel").onClick.Invoke();
        e.f.Frames(1);
        EXPECT_EQ(e.SceneIndex(), 2);
        EXPECT_TRUE(fs::is_empty(e.data)); // nothing created
        EXPECT_TRUE(PlayGamesController::postsSeen().empty());
    }
}

TEST(ScreensMenuFinNivel, WithoutAMessageTextTheTitleTellsTheNoProfileCase) {
    EndScreen e;
    // Must come before Load, which is when AddScreen decides whether to create the message text.
    e.withMessage = false;
    ASSERT_TRUE(e.f.Load(1));
    e.Finish(0, 0, 0);
    EXPECT_FALSE(e.Txt("TxtTitulo").empty());
    e.Btn("TxtMenuPrincipal").onClick.Invoke();
    e.f.Frames(1);
    EXPECT_EQ(e.SceneIndex(), 0);
}

TEST(ScreensMenuFinNivel, AFailedSaveStaysOnTheScreenAndSaysSo) {
    EndScreen e;
    e.Profile(1, 10);
    ASSERT_TRUE(e.f.Load(1));
    e.Finish(40, 0, 0);
    // The profile file turns into a directory the save cannot replace.
    fs::remove(e.data / "Ana.dat");
    // The inner "x" keeps the directory from being empty, so a file cannot be moved over it.
    fs::create_directories(e.data / "Ana.dat" / "x");
    e.Btn("TxtMenuPrincipal").onClick.Invoke();
    e.f.Frames(1);
    EXPECT_EQ(e.SceneIndex(), 1); // not left: the results would be lost
    EXPECT_NE(e.Txt("TxtMensaje").find("guardar"), std::string::npos) << e.Txt("TxtMensaje");
    // Once the way is clear, the next press saves and leaves.
    fs::remove_all(e.data / "Ana.dat");
    e.Btn("TxtMenuPrincipal").onClick.Invoke();
    e.f.Frames(1);
    EXPECT_EQ(e.SceneIndex(), 0);
    // 10 + 40 + 3 lives x 10: the failed attempt added nothing to the profile the second press
    // starts from.
    EXPECT_EQ(e.Saved()->Score(), 80);
}

} // namespace

namespace {

// Without the assist these results would earn all three achievements seen after level 1: 50 + 12
// items is past 55, 4 + 1 enemies reaches 5, and the first level is completed. The empty post list
// therefore comes from the assist alone.
TEST(ScreensMenuFinNivel, ALevelPlayedWithAnAssistAdvancesTheProfileButPostsNothing) {
    EndScreen e;
    e.Profile(1, 100, 50, 4);
    ASSERT_TRUE(e.f.Load(1));
    // Set before Finish, because the message about the assist is already there once the screen has
    // been enabled.
    e.f.lm().asistenciaUsada = true;
    e.Finish(40, 12, 1);
    EXPECT_EQ(e.Txt("TxtMensaje"), "Con ayudas: sin marcador ni logros");
    e.Btn("TxtSigNivel").onClick.Invoke();
    const auto saved = e.Saved();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->Level(), 2);
    EXPECT_EQ(saved->Score(), 170);
    // All 12 items in level 1 record L - 1 = 0, so the assist does not hold back this entry.
    EXPECT_EQ(saved->ItemsCompleted(), std::vector<std::int32_t>{0}); // the profile's own record stays
    EXPECT_TRUE(PlayGamesController::postsSeen().empty());
}

} // namespace
