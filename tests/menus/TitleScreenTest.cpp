// The title scene: Return or a tap starts level 1, other input leaves the title up.
#include "app/RunGame.hpp"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>
#include <unistd.h>

using namespace lb;

namespace {

TEST(MenuTitleScreen, ReturnOrATapStartsTheFirstLevel) {
    struct Case {
        const char* script;
        const char* scene; // where the run is after 30 frames
    } cases[] = {
        {"", "MainMenu"},
        {"5 down Return\n6 up Return\n", "Nivel_1"},
        {"5 tap 200 600\n", "Nivel_1"},
        {"5 press 640 360\n", "MainMenu"}, // a finger still down is not a tap yet
        {"5 press 640 360\n9 release 640 360\n", "Nivel_1"},
        {"5 down Space\n6 up Space\n7 down Escape\n", "MainMenu"},
        {"5 down Return\n5 tap 10 10\n12 tap 10 10\n", "Nivel_1"}, // started once
    };
    const auto dir = std::filesystem::temp_directory_path() / ("lastbar-title-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        const std::string replay = (dir / "input.txt").string();
        std::ofstream(replay) << c.script;
        std::ostringstream out, err;
        ASSERT_EQ(RunGame({"--headless", "--frames", "30", "--state", "--replay", replay, "--data-dir",
                           (dir / "data").string()},
                          out, err),
                  0)
            << err.str();
        const auto state = nlohmann::json::parse(out.str());
        EXPECT_EQ(state["sceneName"], c.scene);
        if (std::string(c.scene) == "Nivel_1") {
            EXPECT_EQ(state["lives"], 3);
            EXPECT_EQ(state["timeScale"], 1);
        }
    }
    std::filesystem::remove_all(dir);
}

} // namespace
