// The game played from launch by the program itself: assets/replays/FrontEnd.replay makes
// the player Ana, wins level 1 with level 1's own solution script (included by name, so a
// re-tuned solution keeps it in step), goes back to the menu and continues at level 2. Then
// deleting the player; signed out, nothing of the services is stored.
#include "app/RunGame.hpp"
#include "persistence/ProfileFiles.hpp"
#include "platform/App.hpp"
#include "services/GPGSIds.hpp"
#include "services/LocalGameServices.hpp"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sstream>
#include <unistd.h>

using namespace lb;
namespace fs = std::filesystem;

namespace {

class FrontEnd : public ::testing::Test {
protected:
    fs::path dir = fs::temp_directory_path() / ("lastbar-frontend-" + std::to_string(::getpid()));
    void SetUp() override {
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        ::unsetenv("LASTBAR_SERVICES");
        fs::remove_all(dir);
    }
    nlohmann::json Run(const std::string& replay, int frames, const std::string& lang = "es",
                       const std::string& screenshot = {}) {
        std::vector<std::string> args = {"--headless", "--replay", replay, "--state", "--data-dir", data().string(),
                                         "--lang", lang};
        if (frames > 0) {
            args.push_back("--frames");
            args.push_back(std::to_string(frames));
        }
        if (!screenshot.empty()) {
            args.push_back("--screenshot");
            args.push_back(screenshot);
        }
        std::ostringstream out, err;
        EXPECT_EQ(RunGame(args, out, err), 0) << err.str();
        return out.str().empty() ? nlohmann::json() : nlohmann::json::parse(out.str());
    }
    std::string Script(const char* name, const std::string& text) {
        const fs::path p = dir / name;
        std::ofstream(p) << text;
        return p.string();
    }
    fs::path data() const { return dir / "data"; }
    static std::string ReadAll(const fs::path& p) {
        std::ifstream in(p);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
};

constexpr int kUntilTheEnd = 0; // no --frames: the run ends a second after the script's last event

TEST_F(FrontEnd, FromLaunchToLevelTwoThenTheScoresThenDeletingThePlayer) {
    const std::string replay = App::DefaultAssetDir() + "/replays/FrontEnd.replay";
    const auto state = Run(replay, kUntilTheEnd);
    EXPECT_EQ(state["scene"], 2);
    EXPECT_EQ(state["sceneName"], "Nivel_2");

    const auto ana = ProfileFiles(data().string()).Load("Ana");
    ASSERT_TRUE(ana) << "no readable profile for Ana";
    EXPECT_EQ(ana->level, 2);
    EXPECT_GT(ana->score, 30); // the level's points and 10 a life left
    EXPECT_GT(ana->items, 0);

    // The leaderboard holds her total, the first-level achievement is unlocked.
    const auto board = nlohmann::json::parse(ReadAll(data() / "services" / "leaderboards.json"));
    EXPECT_EQ(board["lastbar.leaderboard.total_score"]["Ana"], ana->score);
    LocalGameServices services(data().string());
    const auto ranked = services.Scores(GPGSIds::leaderboard_total_score());
    ASSERT_EQ(ranked.size(), 1u);
    EXPECT_EQ(ranked[0].player, "Ana");
    EXPECT_TRUE(services.Achievement(GPGSIds::achievement_first_level_completed()).unlocked());
    const auto achievements = nlohmann::json::parse(ReadAll(data() / "services" / "achievements.json"));
    EXPECT_EQ(achievements["lastbar.achievement.first_level_completed"]["progress"], 100.0);

    // Continue, delete, accept: her file goes.
    const auto gone = Run(Script("delete.txt", "10 tap 840 330\n"
                                               "20 tap 330 545\n"
                                               "30 tap 840 460\n"),
                          40);
    EXPECT_EQ(gone["scene"], 0);
    EXPECT_FALSE(fs::exists(data() / "Ana.dat"));
}

TEST_F(FrontEnd, SignedOutNothingIsStoredAndTheScoresButtonsSaySo) {
    ::setenv("LASTBAR_SERVICES", "off", 1);
    const std::string replay = App::DefaultAssetDir() + "/replays/FrontEnd.replay";
    EXPECT_EQ(Run(replay, kUntilTheEnd)["scene"], 2);
    ASSERT_TRUE(ProfileFiles(data().string()).Load("Ana"));
    EXPECT_FALSE(fs::exists(data() / "services"));
    EXPECT_FALSE(fs::exists(data() / "cloud"));
}

TEST_F(FrontEnd, TheKeyboardAloneStartsANewGame) {
    // Down chooses "Nueva partida", Return opens the form; the name and Return; Down chooses
    // the first answer, "No", and Return starts level 1.
    const auto state = Run(Script("keys.txt", "5 down Down\n6 up Down\n10 down Return\n11 up Return\n"
                                              "20 text Ana\n22 down Return\n23 up Return\n"
                                              "30 down Down\n31 up Down\n35 down Return\n36 up Return\n"),
                           kUntilTheEnd);
    EXPECT_EQ(state["sceneName"], "Nivel_1");
    EXPECT_TRUE(ProfileFiles(data().string()).Load("Ana"));
}

TEST_F(FrontEnd, QuitEndsAHeadlessRunCleanly) {
    const auto state = Run(Script("quit.txt", "10 tap 640 580\n"), 600);
    EXPECT_EQ(state["scene"], 0);
    EXPECT_LT(state["frame"].get<int>(), 20);
}

} // namespace
