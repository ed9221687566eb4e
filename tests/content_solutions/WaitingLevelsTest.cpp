// Levels made ahead of their place in the build list (their scene numbers follow levels not
// yet made) are kept winnable all the same: every solution whose map is not in the build list
// is played on its map, headless, and must plug the charger in with its lives and a battery
// of 10 to 50 % left, as the build list's own levels must.
#include "app/RunGame.hpp"
#include "platform/App.hpp"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

using namespace lb;

namespace {

// Runs while gtest registers the tests, before any test body. If build.json is missing or
// malformed, nothing counts as listed, so every solution that has a map is returned.
std::vector<std::string> WaitingLevels() {
    std::set<std::string> listed;
    std::ifstream in(App::DefaultAssetDir() + "/build.json");
    // The false argument makes a parse error give a discarded value instead of throwing, and
    // is_object() then rejects it.
    const nlohmann::json build = nlohmann::json::parse(in, nullptr, false);
    if (build.is_object() && build["scenes"].is_array())
        for (const auto& s : build["scenes"])
            listed.insert(std::filesystem::path(s.get<std::string>()).stem().string());
    std::vector<std::string> waiting;
    const std::filesystem::path replays = App::DefaultAssetDir() + "/replays";
    for (const auto& e : std::filesystem::directory_iterator(replays)) {
        if (e.path().extension() != ".solution") continue;
        const std::string name = e.path().stem().string();
        const bool hasMap = std::filesystem::is_regular_file(App::DefaultAssetDir() + "/maps/" + name + ".tmx");
        if (hasMap && !listed.count(name)) waiting.push_back(name);
    }
    // Directory iteration has no specified order; sorting keeps the order of the tests the same
    // from run to run.
    std::sort(waiting.begin(), waiting.end());
    return waiting;
}

// Returns -1 when the file cannot be opened or has no tap. The last tap in file order wins, not
// the highest frame: "120 tap" followed by "90 tap" gives 90.
int LastTapFrame(const std::string& path) {
    std::ifstream in(path);
    std::string line;
    int tap = -1;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        int frame = 0;
        std::string action;
        // A line that does not start with a number fails the extraction and is skipped.
        if (words >> frame >> action && action == "tap") tap = frame;
    }
    return tap;
}

class WaitingLevel : public ::testing::TestWithParam<std::string> {};

TEST_P(WaitingLevel, SolutionWinsItsMapWithTheBatteryInRange) {
    const std::string name = GetParam();
    const std::string solution = App::DefaultAssetDir() + "/replays/" + name + ".solution";
    const int tap = LastTapFrame(solution);
    ASSERT_GT(tap, 0) << "the solution ends with a tap on the end-of-level screen";
    const auto data = std::filesystem::temp_directory_path() /
                      ("lastbar-waiting-" + std::to_string(::getpid()) + "-" + name);
    std::filesystem::create_directories(data);
    std::ostringstream out, err;
    // The map is given by path because the build list has no entry for it. Stopping at the tap's
    // frame leaves the end-of-level screen waiting, so the state printed is still this level's.
    const int status = RunGame({"--headless", "--scene-file", App::DefaultAssetDir() + "/maps/" + name + ".tmx",
                                "--replay", solution, "--frames", std::to_string(tap), "--state", "--data-dir",
                                data.string(), "--player", "Ana"},
                               out, err);
    // Removed before the status is asserted, since a failed ASSERT returns at once and would leave
    // the directory behind.
    std::filesystem::remove_all(data);
    ASSERT_EQ(status, 0) << err.str();
    const nlohmann::json won = nlohmann::json::parse(out.str(), nullptr, false);
    ASSERT_TRUE(won.is_object());
    EXPECT_EQ(won["charger"], "stowed");
    EXPECT_EQ(won["nivelFinalizado"], true);
    EXPECT_EQ(won["lives"], 3) << "the solution loses no life";
    ASSERT_TRUE(won["battery"].is_number());
    EXPECT_GE(won["battery"].get<float>(), 0.1f);
    EXPECT_LE(won["battery"].get<float>(), 0.5f);
    EXPECT_GT(won["items"].get<int>(), 0);
    // Strictly fewer: collecting every item would open the items-completed panel over the level.
    EXPECT_LT(won["items"].get<int>(), won["itemsTotal"].get<int>());
}

// The scene name becomes the test's suffix, so it may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(ContentSolutions, WaitingLevel, ::testing::ValuesIn(WaitingLevels()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });
// With no level waiting the list is empty, which gtest would otherwise report as a failure.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(WaitingLevel);

} // namespace
