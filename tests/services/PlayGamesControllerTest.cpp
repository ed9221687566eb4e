// Game services with the local provider: sign-in and its switches, what is stored for the
// leaderboard and the achievements, the views, and the cloud saved game's merge rules.
#include "persistence/Jugador.hpp"
#include "platform/App.hpp"
#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"
#include "platform/Log.hpp"
#include "platform/Scene.hpp"
#include "services/GPGSIds.hpp"
#include "services/LocalGameServices.hpp"
#include "services/PlayGamesController.hpp"
#include "services/ServicesView.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

using namespace lb;
namespace fs = std::filesystem;

namespace {

// A file that cannot be opened reads as an empty string, the same as an empty file, so tests that
// care about the difference check existence separately.
std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Each test gets an engine whose data directory is a temporary folder, wiped before and after.
// Nothing is signed in until Start makes the controller, so a test can first lay out files,
// preferences or the environment that the sign-in will meet.
struct ServicesTest : ::testing::Test {
    // The process id keeps test processes running side by side out of each other's folder.
    fs::path dir = fs::temp_directory_path() / ("lastbar-services-" + std::to_string(::getpid()));
    Engine engine;
    PlayGamesController* pgc = nullptr;
    std::vector<std::string> log;

    void SetUp() override {
        fs::remove_all(dir);
        engine.app().SetDataDir(dir.string());
        engine.scenes().NewEmptyScene("MainMenu", 0);
    }
    // The environment variable belongs to the whole process, so it is cleared here too in case a
    // test stopped before clearing it itself; left set, it would switch the services off for later
    // tests.
    void TearDown() override {
        ::unsetenv("LASTBAR_SERVICES");
        fs::remove_all(dir);
    }
    // Makes the controller and runs its first frame (the sign-in), capturing its log lines.
    void Start() {
        Log::StartCapture();
        Scene& s = engine.scenes().activeScene();
        pgc = s.CreateObject("PlayGamesController")->AddComponent<PlayGamesController>();
        engine.Frame(1.0f / 60);
        log = Log::StopCapture();
    }
    // Runs the given calls and returns just the log lines they wrote. Captures do not nest here:
    // the code passed in must not start one of its own.
    std::vector<std::string> Post(const std::function<void()>& what) {
        Log::StartCapture();
        what();
        return Log::StopCapture();
    }
    Preferences& prefs() { return engine.app().prefs(); }
    fs::path cloud() const { return dir / "cloud" / PlayGamesController::SAVE_NAME; }
};

TEST_F(ServicesTest, SignedInToTheLocalAccountByDefault) {
    Start();
    EXPECT_TRUE(PlayGamesController::IsSignedIn());
    EXPECT_EQ(log, std::vector<std::string>{"Signed In"});
    ASSERT_TRUE(PlayGamesController::platformInstance());
    EXPECT_EQ(PlayGamesController::platformInstance()->userName(), LocalGameServices::LocalAccountName());
    EXPECT_FALSE(LocalGameServices::LocalAccountName().empty());
}

// Three ways to be signed out must look alike to callers: posts vanish without a log line, the
// views refuse to open, and no services folder is written.
TEST_F(ServicesTest, SwitchedOffEverythingIsTheSignedOutNoOp) {
    struct Case {
        const char* what;
        // Left null for the case in which no controller is ever made, so the static calls are made
        // with nothing behind them.
        std::function<void(Engine&)> set;
    } cases[] = {
        {"environment", [](Engine&) { ::setenv("LASTBAR_SERVICES", "off", 1); }},
        {"preference", [](Engine& e) { e.app().prefs().SetInt(LocalGameServices::kSignInPreference, 0); }},
        {"no controller yet", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Wiped for each case, so the sign-in preference stored by one does not decide the next.
        fs::remove_all(dir);
        Engine e; // a run of its own
        e.app().SetDataDir(dir.string());
        e.scenes().NewEmptyScene("MainMenu", 0);
        if (c.set) {
            c.set(e);
            Log::StartCapture();
            e.scenes().activeScene().CreateObject("PlayGamesController")->AddComponent<PlayGamesController>();
            e.Frame(1.0f / 60);
            EXPECT_EQ(Log::StopCapture(), std::vector<std::string>{"Sign in failed"});
        }
        EXPECT_FALSE(PlayGamesController::IsSignedIn());
        const auto lines = Post([] {
            PlayGamesController::PostToLeaderBoard(70);
            PlayGamesController::PostToAchivement(GPGSIds::achievement_first_level_completed(), 200);
        });
        EXPECT_TRUE(lines.empty()); // dropped silently
        EXPECT_FALSE(PlayGamesController::ShowAchievementsUI());
        EXPECT_FALSE(PlayGamesController::ShowLeaderBoardUI());
        EXPECT_FALSE(ServicesView::Find());
        EXPECT_FALSE(fs::exists(dir / "services"));
        ::unsetenv("LASTBAR_SERVICES");
    }
}

TEST_F(ServicesTest, LeaderboardKeepsTheBestTotalPerProfileRanked) {
    Start();
    // Before any score, the board says so instead of showing an empty panel.
    engine.app().SetLanguage("en");
    ASSERT_TRUE(PlayGamesController::ShowLeaderBoardUI());
    ASSERT_TRUE(ServicesView::Find());
    ASSERT_EQ(ServicesView::Find()->rows().size(), 1u);
    EXPECT_NE(ServicesView::Find()->rows()[0].find("No scores yet"), std::string::npos);
    // The empty board is closed before the scores are posted, so that the view found later is the
    // one built from them.
    ServicesView::Find()->gameObject().scene().Destroy(ServicesView::Find()->gameObject());
    engine.Frame(1.0f / 60);
    // Ana's 50 comes after her 70 and must not lower it, while her 90 must replace it. Bea's 70
    // would tie with Ana's first score, but the final order is Luis 120, Ana 90, Bea 70.
    const std::pair<const char*, std::int64_t> posts[] = {{"Ana", 70}, {"Luis", 120}, {"Ana", 50}, {"Bea", 70}, {"Ana", 90}};
    std::vector<std::string> lines;
    for (const auto& [name, score] : posts) {
        Jugador::sta_namePlayer = name;
        // The score is copied into a new name because a structured binding cannot be captured
        // directly before C++20.
        for (auto& l : Post([s = score] { PlayGamesController::PostToLeaderBoard(s); })) lines.push_back(l);
    }
    EXPECT_EQ(lines.front(), "ReportScore newScore 70OK");
    // One line per post, including Ana's 50, which changes nothing on the board.
    EXPECT_EQ(lines.size(), 5u);
    const auto scores = PlayGamesController::platformInstance()->Scores(GPGSIds::leaderboard_total_score());
    ASSERT_EQ(scores.size(), 3u);
    EXPECT_EQ(scores[0].player, "Luis");
    EXPECT_EQ(scores[0].score, 120);
    EXPECT_EQ(scores[1].player, "Ana"); // 90 beats her 70 and 50
    EXPECT_EQ(scores[1].score, 90);
    EXPECT_EQ(scores[2].player, "Bea");

    // Shown as a ranked table over the scene, closed by the back key.
    Jugador::sta_namePlayer = "Ana";
    ASSERT_TRUE(PlayGamesController::ShowLeaderBoardUI());
    ServicesView* view = ServicesView::Find();
    ASSERT_TRUE(view);
    EXPECT_TRUE(view->isLeaderboard());
    EXPECT_EQ(view->rows(), (std::vector<std::string>{"1. | Luis | 120", "2. | Ana | 90", "3. | Bea | 70"}));
    // Press and release go in separate frames, so the view sees a whole key stroke and the key is
    // not left down.
    engine.input().QueueKey(Key::Escape, true);
    engine.Frame(1.0f / 60);
    engine.input().QueueKey(Key::Escape, false);
    engine.Frame(1.0f / 60);
    EXPECT_FALSE(ServicesView::Find());
}

// The log repeats the value that was posted, not the one that is kept: posting 20 after 40 still
// reports OK while the stored progress stays at 40. The post of 200 unlocks its achievement and is
// listed as 100 %.
TEST_F(ServicesTest, AchievementProgressNeverGoesDownAndUnlocksAtOneHundred) {
    Start();
    const std::string& first = GPGSIds::achievement_first_level_completed();
    const std::string& items = GPGSIds::achievement_55_seales_wifi_recogidas();
    const auto lines = Post([&] {
        PlayGamesController::PostToAchivement(items, 40);
        PlayGamesController::PostToAchivement(items, 20);
        PlayGamesController::PostToAchivement(first, 200);
    });
    EXPECT_EQ(lines, (std::vector<std::string>{"ReportProgress newScore 40 OK", "ReportProgress newScore 20 OK",
                                               "ReportProgress newScore 200 OK"}));
    LocalGameServices& c = *PlayGamesController::platformInstance();
    EXPECT_DOUBLE_EQ(c.Achievement(items).progress, 40);
    EXPECT_FALSE(c.Achievement(items).unlocked());
    EXPECT_TRUE(c.Achievement(first).unlocked());
    EXPECT_FALSE(c.Achievement(GPGSIds::achievement_5_enemigos_vencidos()).unlocked());

    engine.app().SetLanguage("en");
    ASSERT_TRUE(PlayGamesController::ShowAchievementsUI());
    ServicesView* view = ServicesView::Find();
    ASSERT_TRUE(view);
    // There is a row for each known achievement, reported or not, so the list length does not
    // depend on the posts.
    ASSERT_EQ(view->rows().size(), GPGSIds::AchievementNames().size());
    EXPECT_EQ(view->rows()[0], "First level completed | 100 % | unlocked");
    // The rows keep a fixed order, which is why this one can be found by its index.
    EXPECT_EQ(view->rows()[7], "55 wifi signals collected | 40 % | locked");
    engine.app().SetLanguage("es");
    EXPECT_EQ(ServicesView::AchievementTitle("achievement_55_seales_wifi_recogidas"), "55 señales wifi recogidas");
}

// Values are compared as numbers: "12" beats "5", though as text it would sort first. An equal
// pair keeps the original, a missing side loses to the present one, and a side that is not a
// number, such as "x1", leaves the conflict with no choice at all.
TEST_F(ServicesTest, ConflictKeepsTheLargerValueAndTheOriginalOnATie) {
    using Bytes = CloudSavedGames::Bytes;
    // Copies the characters without the closing zero, so the bytes match what a saved file would
    // hold.
    auto b = [](const char* s) { return std::optional<Bytes>(Bytes(s, s + std::char_traits<char>::length(s))); };
    struct Case {
        std::optional<Bytes> original, unmerged;
        int chosen; // 0 original, 1 unmerged, -1 none
    } cases[] = {
        {b("5"), b("12"), 1}, {b("12"), b("12"), 0}, {b("12"), b("5"), 0},
        {std::nullopt, b("5"), 1}, {b("5"), std::nullopt, 0}, {b("5"), b("x1"), -1},
    };
    // The two differ only in the last flag, which is how the check below tells which one was
    // picked.
    const SavedGameMetadata original{"Nombre partida", true, false}, unmerged{"Nombre partida", true, true};
    for (const Case& c : cases) {
        // A new resolver for each case, since a choice left from the previous one would hide a
        // case that chooses nothing.
        CloudSavedGames::ConflictResolver r;
        PlayGamesController::ResolveConflict(r, original, c.original, unmerged, c.unmerged);
        const int got = !r.chosen() ? -1 : r.chosen()->unmerged ? 1 : 0;
        EXPECT_EQ(got, c.chosen) << (c.original ? std::string(c.original->begin(), c.original->end()) : "null")
                                 << " vs " << (c.unmerged ? std::string(c.unmerged->begin(), c.unmerged->end()) : "null");
    }
}

// Each row lays out a cloud file, a possible second version and a local preference, then loads
// once and checks both sides. Cloud 0 against local 7 makes the save write 12345 to both. On the
// first merge the local copy takes the larger value, 20 over 10, but a smaller cloud value of 5 is
// left as it is. A missing local copy or unreadable cloud text ends the load with
// isCloudDataLoaded false and both sides untouched.
TEST_F(ServicesTest, CloudLoadMergesByTheRules) {
    struct Case {
        const char* cloud;     // file contents; nullptr: no file
        const char* unmerged;  // a waiting second version; nullptr: none
        const char* local;     // preference "Nombre partida"; nullptr: absent
        int firstTime;
        const char* localAfter;
        const char* cloudAfter;
        bool loaded;
    } cases[] = {
        // An empty saved game reads 0, below the local 7: loaded, and the save pushes 12345.
        {"", nullptr, "7", 0, "12345", "12345", true},
        {nullptr, nullptr, "7", 0, "12345", "12345", true},
        {"20", nullptr, "10", 1, "20", "20", true}, // first merge takes the larger cloud value
        {"5", nullptr, "10", 1, "10", "5", true},
        {"20", nullptr, "10", 0, "10", "20", true}, // cloud ahead, not the first time: nothing moves
        {"20", nullptr, nullptr, 0, "", "20", false}, // no local copy yet blocks the merge
        {"abc", nullptr, "10", 0, "10", "abc", false},
        {"5", "12", "30", 0, "12345", "12345", true}, // conflict settled to 12, still below 30
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("cloud ") + (c.cloud ? c.cloud : "none") + ", local " + (c.local ? c.local : "none"));
        // The wipe and setting the directory again have to clear the preferences of the previous
        // row too; the row without a local copy depends on finding none.
        fs::remove_all(dir);
        engine.app().SetDataDir(dir.string());
        fs::create_directories(dir / "cloud");
        // With a null entry no file is created, which is a different start from the empty file of
        // the first row, though both end the same.
        if (c.cloud) std::ofstream(cloud(), std::ios::binary) << c.cloud;
        if (c.unmerged) std::ofstream(cloud().string() + ".unmerged", std::ios::binary) << c.unmerged;
        if (c.local) prefs().SetString(PlayGamesController::SAVE_NAME, c.local);
        // Written before Start, so the controller already finds the flag and the local copy in
        // place when it signs in and loads.
        prefs().SetInt(PlayGamesController::kFirstTimeKey, c.firstTime);
        Start();
        pgc->LoadData();
        EXPECT_EQ(pgc->isCloudDataLoaded, c.loaded);
        EXPECT_EQ(prefs().GetString(PlayGamesController::SAVE_NAME), c.localAfter);
        EXPECT_EQ(ReadFile(cloud()), c.cloudAfter);
        // The flag ends at 0 in every row, even where the load is refused, so the first-time rule
        // applies once at most.
        EXPECT_EQ(prefs().GetInt(PlayGamesController::kFirstTimeKey), 0);
        // The second version must be gone after the load, or the same conflict would be met again
        // next time.
        EXPECT_FALSE(fs::exists(cloud().string() + ".unmerged"));
        // The controller lives in the persistent scene and would survive into the next row, where
        // Start must make a new one; the frame that follows carries out the destruction.
        engine.scenes().persistentScene().Destroy(pgc->gameObject());
        engine.Frame(1.0f / 60);
    }
}

// Without a load first, a save has nothing to compare with, so it must write neither the cloud
// file nor the local preference and must not stay marked as saving.
TEST_F(ServicesTest, SaveBeforeAnyLoadDoesNothing) {
    Start();
    pgc->SaveData();
    EXPECT_FALSE(pgc->isSaving);
    EXPECT_FALSE(fs::exists(cloud()));
    EXPECT_FALSE(prefs().HasKey(PlayGamesController::SAVE_NAME));
}

TEST_F(ServicesTest, ASecondControllerMakesNoSecondClient) {
    Start();
    LocalGameServices* first = PlayGamesController::platformInstance();
    // Adds another controller object while the first is still there, as returning to the menu
    // does. The client pointer must not change, or sign-in state would be lost.
    Start(); // the menu scene again
    EXPECT_EQ(PlayGamesController::platformInstance(), first);
    engine.Frame(1.0f / 60);
    int controllers = 0;
    // The survivor may be in either scene, so both are searched, and an object already marked for
    // destruction is not counted.
    for (Scene* s : {&engine.scenes().activeScene(), &engine.scenes().persistentScene()})
        if (GameObject* g = s->Find("PlayGamesController"); g && !g->DestroyRequested()) ++controllers;
    EXPECT_EQ(controllers, 1);

    // A later run gets its own client.
    Engine next;
    // Creating another engine is enough to leave the earlier client behind: the static calls
    // answer for the new run, which has no controller yet.
    EXPECT_FALSE(PlayGamesController::platformInstance());
    EXPECT_FALSE(PlayGamesController::IsSignedIn());
}

} // namespace
