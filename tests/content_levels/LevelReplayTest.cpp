// A recorded replay of level 2, played by the program itself (RunGame, headless): it jumps
// from the on-screen button, jumps in the air, runs into the first pit's kill zone and
// respawns at the start point. (Playing levels through is the solutions' test.)
#include "app/RunGame.hpp"
#include "platform/App.hpp"

#include <filesystem>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>
#include <unistd.h>

using namespace lb;

namespace {

struct Checkpoint {
    int frame;
    const char* what;
    int lives;
    bool vivo, reviviendo;
    float minY, maxY;   // the hero's pivot height
    float minVy, maxVy; // its vertical speed
};

nlohmann::json RunReplay(const std::string& scene, const std::string& name, int frames) {
    const auto data =
        std::filesystem::temp_directory_path() / ("lastbar-replay-" + std::to_string(::getpid()));
    const std::string replay = App::DefaultAssetDir() + "/replays/" + name + ".replay";
    std::ostringstream out, err;
    const int status = RunGame({"--headless", "--scene", scene, "--replay", replay, "--frames",
                                std::to_string(frames), "--state", "--data-dir", data.string()},
                               out, err);
    std::filesystem::remove_all(data);
    EXPECT_EQ(status, 0) << err.str();
    return nlohmann::json::parse(out.str(), nullptr, false);
}

TEST(ContentLevels, RecordedReplayJumpsTwiceFallsIntoTheKillZoneAndRespawns) {
    // Ground y of the start is 12.8 (pivot); a jump gives 100 up, the air jump 75.
    const Checkpoint rows[] = {
        {41, "the button's jump from the ground", 3, true, false, 12.5f, 13.5f, 95, 101},
        {68, "the air jump near the top", 3, true, false, 30, 45, 65, 76},
        {80, "high over the street", 3, true, false, 40, 52, 0, 76},
        {230, "fallen into the first pit", 2, false, true, -100, 0, -1, 1},
        {480, "back on the start point after the blink", 2, true, false, 12.7f, 12.9f, -0.01f, 0.01f},
    };
    for (const Checkpoint& c : rows) {
        SCOPED_TRACE(std::string(c.what) + " (frame " + std::to_string(c.frame) + ")");
        // Each row stops the same replay at another frame.
        const nlohmann::json s = RunReplay("Nivel_2", "Nivel_2", c.frame);
        ASSERT_TRUE(s.is_object());
        EXPECT_EQ(s["frame"], c.frame);
        EXPECT_EQ(s["sceneName"], "Nivel_2");
        EXPECT_EQ(s["lives"], c.lives);
        EXPECT_EQ(s["vivo"], c.vivo);
        EXPECT_EQ(s["reviviendo"], c.reviviendo);
        EXPECT_EQ(s["nivelFinalizado"], false);
        const auto& p = s["player"];
        ASSERT_TRUE(p.is_object());
        EXPECT_GE(p["y"].get<float>(), c.minY);
        EXPECT_LE(p["y"].get<float>(), c.maxY);
        EXPECT_GE(p["vy"].get<float>(), c.minVy);
        EXPECT_LE(p["vy"].get<float>(), c.maxVy);
        if (c.frame == 480) {
            EXPECT_NEAR(p["x"].get<float>(), 57, 0.05f) << "the start point";
            EXPECT_EQ(p["facingRight"], true);
            EXPECT_EQ(s["health"], 1);
            EXPECT_EQ(s["battery"], 1) << "refilled to the level recorded at the start point";
        }
    }
}

} // namespace
