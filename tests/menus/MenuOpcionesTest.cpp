// The options screen played as a player would, headless: from the main menu, music down,
// English, jump moved to W; the choices are in the preferences file, the next run starts in
// English, and level 1 is won by its solution with W in place of Space.
#include "app/RunGame.hpp"
#include "menus/Opciones.hpp"
#include "persistence/ProfileFiles.hpp"
#include "platform/App.hpp"
#include "platform/Engine.hpp"
#include "platform/Input.hpp"
#include "platform/audio/AudioSource.hpp"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <unistd.h>

using namespace lb;
namespace fs = std::filesystem;

namespace {

struct OptionsRun : ::testing::Test {
    fs::path dir;
    void SetUp() override {
        // The process id in the name keeps test processes running at the same time out of each
        // other's folder.
        dir = fs::temp_directory_path() / ("lastbar-options-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        // The game's data has its own subfolder, so the scripts written beside it do not mix with
        // profiles and preferences.
        fs::create_directories(dir / "data");
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path Write(const std::string& name, const std::string& text) {
        std::ofstream(dir / name) << text;
        return dir / name;
    }
    nlohmann::json Run(std::vector<std::string> args) {
        args.insert(args.end(), {"--headless", "--state", "--data-dir", (dir / "data").string()});
        std::ostringstream out, err;
        EXPECT_EQ(RunGame(args, out, err), 0) << err.str();
        // With exceptions turned off, output that is not JSON gives a discarded value, which the
        // callers catch with is_object().
        return nlohmann::json::parse(out.str(), nullptr, false);
    }
};

// Taps at the screen's own controls (1280x720 view): the menu's options button, then rows.
constexpr const char* kOptionsScript = R"(# options from the main menu
20 tap 1105 575
30 tap 670 168
32 tap 670 168
40 tap 1050 324
42 tap 1050 324
50 tap 470 556
60 tap 760 320
62 down W
63 up W
)";

TEST_F(OptionsRun, ChoicesAreSavedAppliedAndDriveTheHero) {
    // The script's last event is at frame 63, so 80 frames leave time for the last choice to be
    // taken and stored.
    const auto menu = Run({"--replay", Write("options.replay", kOptionsScript).string(), "--frames", "80"});
    ASSERT_TRUE(menu.is_object());
    EXPECT_EQ(menu["sceneName"], "MainMenu");

    std::ifstream prefsFile(dir / "data" / "preferences.json");
    const nlohmann::json prefs = nlohmann::json::parse(prefsFile, nullptr, false);
    ASSERT_TRUE(prefs.is_object());
    // Searching the dumped text finds each entry at whatever depth the file keeps it. The two taps
    // at 670 168 leave the music at step 8.
    EXPECT_EQ(prefs.dump().find("\"VolumenMusica\":8") != std::string::npos, true) << prefs.dump();
    EXPECT_NE(prefs.dump().find("\"Idioma\":\"en\""), std::string::npos) << prefs.dump();
    EXPECT_NE(prefs.dump().find("\"KeyJump\":\"W\""), std::string::npos) << prefs.dump();

    // Level 1's solution with every jump on W wins for a player with a profile.
    std::ifstream in(App::DefaultAssetDir() + "/replays/Nivel_1.solution");
    std::stringstream solution;
    solution << in.rdbuf();
    // Only the key's name changes and the frames stay: "40 down Space" becomes "40 down W". The
    // captured down or up is put back by $1.
    const std::string withW = std::regex_replace(solution.str(), std::regex(" (down|up) Space"), " $1 W");
    ProfileRecord ana;
    ana.name = "Ana";
    ana.level = 1;
    // The profile goes into the same data folder the first run wrote its preferences to, so the
    // level run finds both Ana and the jump key W.
    ASSERT_TRUE(ProfileFiles((dir / "data").string()).Save(ana));
    // The run is cut at the frame of the script's last tap, so the state is read at that point.
    // Lines that do not begin with a number, such as # comments, fail the extraction and are
    // skipped.
    int lastTap = 0;
    {
        std::istringstream lines(withW);
        std::string line;
        while (std::getline(lines, line)) {
            std::istringstream w(line);
            int frame = 0;
            std::string action;
            if (w >> frame >> action && action == "tap") lastTap = frame;
        }
    }
    ASSERT_GT(lastTap, 0);
    const auto level = Run({"--scene", "1", "--player", "Ana", "--replay", Write("w.replay", withW).string(),
                            "--frames", std::to_string(lastTap)});
    ASSERT_TRUE(level.is_object());
    EXPECT_EQ(level["charger"], "stowed");
}

TEST(OptionsAtStart, StoredChoicesApplyAndTheCommandLineLanguageWins) {
    const fs::path dir = fs::temp_directory_path() / ("lastbar-options-start-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    {
        // This engine is destroyed at the end of the block, so the engines below must take the
        // language from what was stored in the folder.
        Engine engine;
        engine.app().SetDataDir(dir.string());
        Opciones::SetVolumenMusica(3);
        Opciones::SetVolumenEfectos(12); // clamped
        Opciones::SetIdioma("en");
        Opciones::SetPantallaCompleta(true);
    }
    for (const bool fromCommandLine : {false, true}) {
        Engine engine;
        engine.app().SetDataDir(dir.string());
        // Spanish stands in for a language already set at launch. With true it is kept; with false
        // the stored "en" replaces it.
        engine.app().SetLanguage("es");
        Opciones::AplicarAlArrancar(fromCommandLine);
        EXPECT_EQ(engine.app().language(), fromCommandLine ? "es" : "en");
        // Volumes are stored in tenths, so 3 becomes 0.3; the 12 was held at 10 and becomes 1.0.
        EXPECT_FLOAT_EQ(AudioListener::musicVolume(), 0.3f);
        EXPECT_FLOAT_EQ(AudioListener::effectsVolume(), 1.0f);
        EXPECT_TRUE(engine.app().fullscreen());
    }
    // The volumes are static and outlive the engines, so they are put back to full for the tests
    // that follow in this process.
    AudioListener::SetMusicVolume(1);
    AudioListener::SetEffectsVolume(1);
    fs::remove_all(dir);
}

} // namespace
