// The bestiary scene (assets/scenes/bestiary.json) and the shipped levels, run by the
// program itself (RunGame, headless) and read through the --state line: every enemy stands
// and moves, the bestiary's replay shoots each one down for its points, and objects made
// while a scene runs end by themselves, so a long run holds a bounded number of them.
#include "app/RunGame.hpp"
#include "platform/App.hpp"
#include "platform/TextFile.hpp"

#include <filesystem>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>
#include <unistd.h>

using namespace lb;

namespace {

std::string Asset(const std::string& rel) { return App::DefaultAssetDir() + "/" + rel; }

nlohmann::json Run(std::vector<std::string> args, int frames) {
    const auto data = std::filesystem::temp_directory_path() / ("lastbar-bestiary-" + std::to_string(::getpid()));
    args.insert(args.end(), {"--headless", "--frames", std::to_string(frames), "--state", "--data-dir", data.string()});
    std::ostringstream out, err;
    const int status = RunGame(args, out, err);
    std::filesystem::remove_all(data);
    EXPECT_EQ(status, 0) << err.str();
    EXPECT_TRUE(err.str().empty()) << err.str();
    return nlohmann::json::parse(out.str(), nullptr, false);
}

nlohmann::json Bestiary(int frames, bool replay = false) {
    std::vector<std::string> args = {"--scene-file", Asset("scenes/bestiary.json")};
    if (replay) args.insert(args.end(), {"--replay", Asset("replays/bestiary.replay")});
    return Run(args, frames);
}

// The enemies the bestiary places that can be defeated, read from the scene file itself.
int PlacedEnemies() {
    const auto scene = nlohmann::json::parse(ReadTextFile(Asset("scenes/bestiary.json")).value_or("{}"));
    int n = 0;
    for (const auto& o : scene["objects"]) {
        const std::string p = o.value("prefab", "");
        if (p.rfind("Hacker", 0) == 0 || p == "Virus T4" || p == "Dron" || p == "Telefono") ++n;
    }
    return n;
}

TEST(ContentBestiary, AMinuteWithNoInputLeavesEveryEnemyStanding) {
    const nlohmann::json s = Bestiary(3600);
    ASSERT_TRUE(s.is_object());
    EXPECT_EQ(s["sceneName"], "bestiary");
    EXPECT_EQ(PlacedEnemies(), 6);
    EXPECT_EQ(s["enemiesAlive"], PlacedEnemies());
    EXPECT_EQ(s["enemies"], 0);
    EXPECT_EQ(s["lives"], 3) << "the start is out of every enemy's reach";
}

TEST(ContentBestiary, TheReplayShootsEveryEnemyDownForItsPoints) {
    // The first hacker goes down under five shots first: 5 points and one enemy counted.
    const nlohmann::json first = Bestiary(150, true);
    ASSERT_TRUE(first.is_object());
    EXPECT_EQ(first["enemies"], 1);
    EXPECT_EQ(first["enemiesAlive"], PlacedEnemies() - 1);
    EXPECT_EQ(first["score"].get<int>() - 2 * first["items"].get<int>(), 5);

    const nlohmann::json end = Bestiary(1400, true);
    ASSERT_TRUE(end.is_object());
    EXPECT_EQ(end["enemiesAlive"], 0);
    // Hackers, the virus and the drone count (5 points each); the old phone gives 3 and is
    // not counted.
    EXPECT_EQ(end["enemies"], 5);
    EXPECT_EQ(end["score"].get<int>() - 2 * end["items"].get<int>(), 5 * 5 + 3);
    EXPECT_EQ(end["lives"], 3);
}

// What a scene holds after a minute against what it holds much later: shots, disks, virus
// balls and particles must all have ended (the hero's battery runs out on the way, so the
// respawns and the game-over screen are part of the run).
void ExpectBoundedObjects(const std::vector<std::string>& args, int longFrames) {
    const nlohmann::json minute = Run(args, 3600);
    const nlohmann::json later = Run(args, longFrames);
    ASSERT_TRUE(minute.is_object() && later.is_object());
    ASSERT_TRUE(minute["objects"].is_number_integer());
    EXPECT_LE(later["objects"].get<double>(), 1.5 * minute["objects"].get<double>())
        << minute["objects"] << " objects after a minute, " << later["objects"] << " after " << longFrames
        << " frames";
}

TEST(ContentBestiary, ObjectsStayBoundedOverALongRun) {
    ExpectBoundedObjects({"--scene-file", Asset("scenes/bestiary.json")}, 36000);
}

TEST(ContentBestiary, ObjectsStayBoundedInEveryLevel) {
    const auto build = nlohmann::json::parse(ReadTextFile(Asset("build.json")).value_or("{}"));
    const auto& scenes = build["scenes"];
    for (size_t i = 1; i < scenes.size(); ++i) {
        SCOPED_TRACE(scenes[i].get<std::string>());
        ExpectBoundedObjects({"--scene", std::to_string(i)}, 12000);
    }
}

} // namespace
