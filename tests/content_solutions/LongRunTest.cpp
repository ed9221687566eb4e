// The whole game by one player: every level of the build list, in play order, won by its
// solution on one profile that starts at level 1. Each level is played from its start by the
// program itself (RunGame, headless) and left through its end-of-level screen, whose button
// saves the profile and loads the next scene; the next level is then played on the profile
// that screen saved. At the end the profile stands at the tutorial's number and holds, as
// its totals, exactly the sums of what each level's own screen counted, and the levels
// achievements were posted at their levels.
#include "app/RunGame.hpp"
#include "persistence/ProfileFiles.hpp"
#include "platform/App.hpp"
#include "platform/StateReport.hpp"
#include "services/GPGSIds.hpp"
#include "services/PlayGamesController.hpp"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

using namespace lb;

namespace {

constexpr const char* kPlayer = "Ana";

std::vector<std::string> BuildListNames() {
    std::ifstream in(App::DefaultAssetDir() + "/build.json");
    const nlohmann::json build = nlohmann::json::parse(in, nullptr, false);
    std::vector<std::string> names;
    if (!build.is_object() || !build["scenes"].is_array()) return names;
    for (const auto& s : build["scenes"])
        names.push_back(std::filesystem::path(s.get<std::string>()).stem().string());
    return names;
}

// The frame of a script's last tap: the end-of-level button.
int LastTapFrame(const std::string& path) {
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

int Count(const std::vector<PlayGamesController::PostSeen>& posts, const std::string& id) {
    int n = 0;
    for (const auto& p : posts) n += p.id == id ? 1 : 0;
    return n;
}

TEST(ContentLongRun, EveryLevelInOrderOnOneProfileFromLevelOne) {
    const std::vector<std::string> scenes = BuildListNames();
    ASSERT_GE(scenes.size(), 3u) << "the menu, at least one level and the tutorial";
    const int tutorial = static_cast<int>(scenes.size()) - 1;
    const int lastLevel = tutorial - 1;

    const auto data = std::filesystem::temp_directory_path() / ("lastbar-longrun-" + std::to_string(::getpid()));
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    ProfileRecord start;
    start.name = kPlayer;
    start.level = 1;
    ASSERT_TRUE(ProfileFiles(data.string()).Save(start));

    PlayGamesController::ClearPostsSeen();
    int score = 0, items = 0, enemies = 0;
    // The posts of the level-count achievements, by the level whose button sent them.
    std::vector<int> levelsPostedAt10, levelsPostedAt20, levelsPostedAt30;

    for (int level = 1; level <= lastLevel; ++level) {
        const std::string& name = scenes[static_cast<std::size_t>(level)];
        SCOPED_TRACE(name);
        const std::string solution = App::DefaultAssetDir() + "/replays/" + name + ".solution";
        const int tap = LastTapFrame(solution);
        ASSERT_GT(tap, 0) << solution << " ends with a tap on the end-of-level screen";

        // The profile this level is played on is the one the previous screen saved.
        const auto before = ProfileFiles(data.string()).Load(kPlayer);
        ASSERT_TRUE(before);
        ASSERT_EQ(before->level, level) << "the previous level's button unlocked this one";

        // What the level's screen counts is read just before the tap, in the same run.
        std::string won;
        const FrameHook atTap = [&](Engine&, std::uint64_t frame) {
            if (frame == static_cast<std::uint64_t>(tap)) won = StateReport::Json();
        };
        const std::size_t postsBefore = PlayGamesController::postsSeen().size();
        std::ostringstream out, err;
        const int status = RunGame({"--headless", "--scene", std::to_string(level), "--replay", solution, "--frames",
                                    std::to_string(tap + 30), "--state", "--data-dir", data.string(), "--player",
                                    kPlayer},
                                   out, err, atTap);
        ASSERT_EQ(status, 0) << err.str();

        const nlohmann::json state = nlohmann::json::parse(won, nullptr, false);
        ASSERT_TRUE(state.is_object()) << "the run reached the tap";
        ASSERT_EQ(state["charger"], "stowed") << "the level was won";
        ASSERT_EQ(state["nivelFinalizado"], true);
        const int lives = state["lives"].get<int>();
        ASSERT_GE(lives, 1);
        score += state["score"].get<int>() + 10 * lives;
        items += state["items"].get<int>();
        enemies += state["enemies"].is_number() ? state["enemies"].get<int>() : 0;

        const nlohmann::json after = nlohmann::json::parse(out.str(), nullptr, false);
        ASSERT_TRUE(after.is_object());
        EXPECT_EQ(after["sceneName"], level == lastLevel ? scenes[0] : scenes[static_cast<std::size_t>(level) + 1])
            << "the button loads the next level, or the title after the last one";

        const auto& posts = PlayGamesController::postsSeen();
        const std::vector<PlayGamesController::PostSeen> mine(posts.begin() + static_cast<long>(postsBefore),
                                                              posts.end());
        if (Count(mine, GPGSIds::achievement_10_niveles_completados())) levelsPostedAt10.push_back(level);
        if (Count(mine, GPGSIds::achievement_20_niveles_completados())) levelsPostedAt20.push_back(level);
        if (Count(mine, GPGSIds::achievement_30_niveles_completados())) levelsPostedAt30.push_back(level);
    }

    const auto end = ProfileFiles(data.string()).Load(kPlayer);
    ASSERT_TRUE(end);
    EXPECT_EQ(end->level, tutorial) << "after the last level the profile holds the tutorial's number";
    EXPECT_EQ(end->score, score);
    EXPECT_EQ(end->items, items);
    EXPECT_EQ(end->enemies, enemies);

    // Each levels achievement is posted by the screen of its own level, and only there.
    auto expected = [lastLevel](int n) { return lastLevel >= n ? std::vector<int>{n} : std::vector<int>{}; };
    EXPECT_EQ(levelsPostedAt10, expected(10));
    EXPECT_EQ(levelsPostedAt20, expected(20));
    EXPECT_EQ(levelsPostedAt30, expected(30));
    std::filesystem::remove_all(data);
}

} // namespace
