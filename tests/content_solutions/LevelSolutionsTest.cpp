// Every shipped level can be won: its solution script, played by the program itself
// (RunGame, headless) for a player with a saved profile, plugs the charger in, and the tap on
// the end-of-level screen saves the level's results onto the profile's totals and loads the
// scene that follows. A level edit that breaks the road through it fails here.
#include "app/RunGame.hpp"
#include "persistence/ProfileFiles.hpp"
#include "platform/App.hpp"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>
#include <unistd.h>

using namespace lb;

namespace {

struct Level {
    std::string scene;
    int levelReached; // the profile's level before: this very level, the furthest unlocked
    int levelSaved;
    std::string nextScene;
    bool last; // the last level of the build list: the credits, then the title through "Menu"
    // The tutorial: safe (no battery pressure), and the script collects every wifi and
    // swipes the every-wifi panel away.
    bool tutorial = false;
};

// The battery left at the plug-in on the way a good player takes: the pressure of the level.
constexpr float kBatteryLeftMin = 0.10f, kBatteryLeftMax = 0.50f;

// The profile's totals before the level, so the test sees them added to, not replaced.
constexpr int kScoreBefore = 120, kItemsBefore = 30, kEnemiesBefore = 4;

class ContentSolutions : public ::testing::Test {
public:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = info->name();
        for (char& c : name)
            if (c == '/') c = '_';
        dir = std::filesystem::temp_directory_path() /
              ("lastbar-solutions-" + std::to_string(::getpid()) + "-" + name);
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    static std::string SolutionPath(const std::string& scene) {
        return App::DefaultAssetDir() + "/replays/" + scene + ".solution";
    }

    // The frame of the script's last tap: the end-of-level button.
    static int LastTapFrame(const std::string& path) {
        std::ifstream in(path);
        std::string line;
        int tap = -1;
        while (std::getline(in, line)) {
            std::istringstream words(line);
            int frame = 0;
            std::string action;
            if (words >> frame >> action && action == "tap") tap = frame;
        }
        return tap;
    }

    // A fresh data dir for each run, holding only the player's profile.
    nlohmann::json Play(const std::string& scene, const ProfileRecord& before, int frames,
                        std::string& saved) {
        const auto data = dir / ("data-" + std::to_string(frames));
        std::filesystem::create_directories(data);
        const ProfileFileResult wrote = ProfileFiles(data.string()).Save(before);
        EXPECT_TRUE(wrote) << wrote.error;
        std::ostringstream out, err;
        const int status =
            RunGame({"--headless", "--scene", scene, "--replay", SolutionPath(scene), "--frames",
                     std::to_string(frames), "--state", "--data-dir", data.string(), "--player", before.name},
                    out, err);
        EXPECT_EQ(status, 0) << err.str();
        const auto after = ProfileFiles(data.string()).Load(before.name);
        saved.clear();
        if (after) {
            saved = std::to_string(after->level) + "|" + std::to_string(after->score) + "|" +
                    std::to_string(after->items) + "|" + std::to_string(after->enemies);
        }
        return nlohmann::json::parse(out.str(), nullptr, false);
    }

    std::filesystem::path dir;
};

// The level is won from its start, and its results reach the profile through the button.
void ExpectSolutionWins(ContentSolutions& t, const Level& level);

// Every level of the build list, with the scene that follows it: the next level, or, from
// the last level, where the end-of-game credits hide "Siguiente", the title through "Menu".
std::vector<Level> LevelsOfTheBuild() {
    std::ifstream in(App::DefaultAssetDir() + "/build.json");
    const nlohmann::json build = nlohmann::json::parse(in, nullptr, false);
    std::vector<Level> levels;
    if (!build.is_object() || !build["scenes"].is_array()) return levels;
    std::vector<std::string> names;
    for (const auto& path : build["scenes"])
        names.push_back(std::filesystem::path(path.get<std::string>()).stem().string());
    // Scene 0 is the title and the last one the tutorial; everything between is a level.
    for (std::size_t i = 1; i + 1 < names.size(); ++i) {
        const bool last = i + 2 == names.size();
        levels.push_back(
            {names[i], static_cast<int>(i), static_cast<int>(i) + 1, last ? names[0] : names[i + 1], last});
    }
    return levels;
}

class EveryLevel : public ContentSolutions, public ::testing::WithParamInterface<Level> {};

TEST_P(EveryLevel, SolutionWinsSavesAndLoadsWhatFollows) { ExpectSolutionWins(*this, GetParam()); }

INSTANTIATE_TEST_SUITE_P(ContentSolutions, EveryLevel, ::testing::ValuesIn(LevelsOfTheBuild()),
                         [](const ::testing::TestParamInfo<Level>& info) { return info.param.scene; });

// The tutorial, finished by a new player at level 1: the profile keeps level 1, and its
// next button starts the game at scene 1.
TEST_F(ContentSolutions, TutorialSolutionWinsKeepsLevelOneAndStartsTheGame) {
    ExpectSolutionWins(*this, {"Tutorial", 1, 1, "Nivel_1", false, true});
}

void ExpectSolutionWins(ContentSolutions& t, const Level& level) {
    const std::string solution = ContentSolutions::SolutionPath(level.scene);
    ASSERT_TRUE(std::filesystem::is_regular_file(solution)) << solution;
    const int tap = ContentSolutions::LastTapFrame(solution);
    ASSERT_GT(tap, 0) << "the solution ends with a tap on the end-of-level screen";

    ProfileRecord before;
    before.name = "Ana";
    before.level = level.levelReached;
    before.score = kScoreBefore;
    before.items = kItemsBefore;
    before.enemies = kEnemiesBefore;

    // Up to the frame before the tap: the level is won and its screen waits.
    std::string saved;
    const nlohmann::json won = t.Play(level.scene, before, tap, saved);
    ASSERT_TRUE(won.is_object());
    EXPECT_EQ(won["sceneName"], level.scene);
    EXPECT_EQ(won["charger"], "stowed") << "the charger went into the socket";
    EXPECT_EQ(won["nivelFinalizado"], true);
    ASSERT_TRUE(won["lives"].is_number() && won["score"].is_number() && won["items"].is_number());
    EXPECT_GE(won["lives"].get<int>(), 1);
    ASSERT_TRUE(won["battery"].is_number());
    if (!level.tutorial) {
        EXPECT_GE(won["battery"].get<float>(), kBatteryLeftMin) << "too close a run for the solution";
        EXPECT_LE(won["battery"].get<float>(), kBatteryLeftMax) << "the battery puts no pressure on the level";
    }
    EXPECT_GT(won["items"].get<int>(), 0) << "the road passes wifi signals";
    if (level.tutorial) {
        EXPECT_EQ(won["items"], won["itemsTotal"]);
    } else {
        EXPECT_LT(won["items"].get<int>(), won["itemsTotal"].get<int>())
            << "all of them would open the items-completed panel, which the script does not close";
    }
    EXPECT_EQ(saved, std::to_string(before.level) + "|" + std::to_string(kScoreBefore) + "|" +
                         std::to_string(kItemsBefore) + "|" + std::to_string(kEnemiesBefore))
        << "nothing is saved before the button";

    // Through the tap: the results are added to the profile and the next scene is running.
    const nlohmann::json next = t.Play(level.scene, before, tap + 30, saved);
    ASSERT_TRUE(next.is_object());
    EXPECT_EQ(next["sceneName"], level.nextScene);
    const int points = won["score"].get<int>() + 10 * won["lives"].get<int>();
    const int enemies = won["enemies"].is_number() ? won["enemies"].get<int>() : 0;
    EXPECT_EQ(saved, std::to_string(level.levelSaved) + "|" + std::to_string(kScoreBefore + points) + "|" +
                         std::to_string(kItemsBefore + won["items"].get<int>()) + "|" +
                         std::to_string(kEnemiesBefore + enemies));
}

// A level added to the build list without a solution would go unchecked.
TEST_F(ContentSolutions, EveryLevelOfTheBuildListHasASolution) {
    std::ifstream in(App::DefaultAssetDir() + "/build.json");
    const nlohmann::json build = nlohmann::json::parse(in, nullptr, false);
    ASSERT_TRUE(build.is_object() && build["scenes"].is_array());
    const auto& scenes = build["scenes"];
    ASSERT_GE(scenes.size(), 3u);
    int levels = 0;
    // Scene 0 is the title and the last one the tutorial; everything between is a level.
    for (std::size_t i = 1; i + 1 < scenes.size(); ++i) {
        const std::string scene = std::filesystem::path(scenes[i].get<std::string>()).stem().string();
        SCOPED_TRACE(scene);
        EXPECT_TRUE(std::filesystem::is_regular_file(SolutionPath(scene)));
        EXPECT_GT(LastTapFrame(SolutionPath(scene)), 0);
        ++levels;
    }
    EXPECT_EQ(levels, static_cast<int>(LevelsOfTheBuild().size())) << "each level is played above";
}

} // namespace
