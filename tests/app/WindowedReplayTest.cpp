// A replay gives the same run in a window as headless: the built game, run in a real window
// on a virtual display (xvfb-run picks a free one), ends in the very state line that the
// headless run prints, however fast or slow the window's frames came.
#include "app/RunGame.hpp"
#include "platform/App.hpp"
#include "platform/content/InputScript.hpp"

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

using namespace lb;

namespace {

std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

bool OnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "");
    for (std::string d; std::getline(dirs, d, ':');)
        if (!d.empty() && ::access((std::filesystem::path(d) / program).c_str(), X_OK) == 0) return true;
    return false;
}

struct Child {
    int status = -1;
    std::string out, err;
};

// Starts `args` in the background with its output in files in `dir`; Wait collects it. The
// window needs the real video driver, not the dummy one the test run sets, and no sound card.
pid_t StartChild(const std::vector<std::string>& args, const std::filesystem::path& dir) {
    const std::string outPath = (dir / "stdout").string(), errPath = (dir / "stderr").string();
    const pid_t pid = fork();
    if (pid == 0) {
        const int o = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int e = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(o, 1);
        dup2(e, 2);
        unsetenv("SDL_VIDEODRIVER");
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        // The display's own libraries (D-Bus) keep a few bytes to the end under a sanitizer
        // build; they are not the game's to free.
        setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
        std::vector<char*> argv;
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    return pid;
}

Child Wait(pid_t pid, const std::filesystem::path& dir) {
    Child c;
    int status = 0;
    if (pid > 0) waitpid(pid, &status, 0);
    c.status = pid > 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    c.out = ReadFile(dir / "stdout");
    c.err = ReadFile(dir / "stderr");
    return c;
}

Child RunChild(const std::vector<std::string>& args, const std::filesystem::path& dir) {
    return Wait(StartChild(args, dir), dir);
}

// Level 1's whole solution, stopped at three frames: mid-level (out on the deck), on the
// end-of-level screen (the wifi and score of the whole level) and past the solution's last
// tap, which in a window must reach the next level as it does headless, not land on
// anything the window alone shows (an advert card that waits for its own tap). Each stop
// is its own run; the windowed ones run side by side, each paced to the clock, so the test
// takes about as long as the longest of them.
TEST(WindowedReplay, PlaysAWholeLevelAsHeadless) {
    ASSERT_TRUE(OnPath("xvfb-run")) << "xvfb-run is missing (scripts/deps.sh installs the xvfb package)";
    const std::filesystem::path game = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "lastbar";
    ASSERT_TRUE(std::filesystem::exists(game)) << game << " was not built";
    const auto root = std::filesystem::temp_directory_path() / ("lastbar-windowed-" + std::to_string(::getpid()));
    std::filesystem::remove_all(root);

    const std::string replay = App::DefaultAssetDir() + "/replays/Nivel_1.solution";
    // The stops follow the script: its last event is the end screen's "Siguiente" tap.
    const InputScript script = InputScript::Load(replay);
    ASSERT_FALSE(script.events().empty());
    const std::uint64_t lastTap = script.events().back().frame;
    ASSERT_GT(lastTap, 2400u) << "the solution got shorter than its mid-level stop";
    struct Stop {
        const char* what;
        std::uint64_t frames;
        const char* where; // what the headless state line holds at that frame
    };
    const Stop stops[] = {
        {"mid-level", 2200, "\"sceneName\":\"Nivel_1\",\"frame\":2200,"},
        {"end-of-level screen", lastTap - 1, "\"nivelFinalizado\":true,"},
        {"past the last tap", lastTap + 120, "\"sceneName\":\"Nivel_2\","},
    };
    std::vector<pid_t> pids;
    std::vector<std::filesystem::path> dirs;
    for (const Stop& s : stops) {
        const auto dir = root / std::to_string(s.frames);
        std::filesystem::create_directories(dir / "data");
        dirs.push_back(dir);
        pids.push_back(StartChild({"xvfb-run", "-a", "-s", "-screen 0 1280x720x24", game.string(), "--data-dir",
                                   (dir / "data").string(), "--scene", "Nivel_1", "--replay", replay, "--frames",
                                   std::to_string(s.frames), "--state"},
                                  dir));
    }
    for (std::size_t i = 0; i < std::size(stops); ++i) {
        const Stop& s = stops[i];
        SCOPED_TRACE(s.what);
        const auto headlessDir = dirs[i] / "headless";
        std::filesystem::create_directories(headlessDir);
        std::ostringstream out, err;
        EXPECT_EQ(RunGame({"--headless", "--data-dir", headlessDir.string(), "--scene", "Nivel_1", "--replay", replay,
                           "--frames", std::to_string(s.frames), "--state"},
                          out, err),
                  0)
            << err.str();
        EXPECT_NE(out.str().find(s.where), std::string::npos) << out.str();
        const Child w = Wait(pids[i], dirs[i]);
        EXPECT_EQ(w.status, 0) << w.err;
        EXPECT_EQ(w.out, out.str()) << "the window's run differs from the headless one";
    }
    std::filesystem::remove_all(root);
}

TEST(WindowedReplay, GivesTheSameStateLineAsHeadless) {
    ASSERT_TRUE(OnPath("xvfb-run")) << "xvfb-run is missing (scripts/deps.sh installs the xvfb package)";
    const std::filesystem::path game = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "lastbar";
    ASSERT_TRUE(std::filesystem::exists(game)) << game << " was not built";
    const auto dir = std::filesystem::temp_directory_path() / ("lastbar-windowed-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "headless");
    std::filesystem::create_directories(dir / "window");

    // Five seconds of level 1's solution: the run, the first slope, jumps and an air jump.
    const std::string replay = App::DefaultAssetDir() + "/replays/Nivel_1.solution";
    const std::vector<std::string> flags = {"--scene", "Nivel_1", "--replay", replay, "--frames", "300", "--state"};

    std::vector<std::string> headless = {"--headless", "--data-dir", (dir / "headless").string()};
    headless.insert(headless.end(), flags.begin(), flags.end());
    std::ostringstream out, err;
    ASSERT_EQ(RunGame(headless, out, err), 0) << err.str();

    std::vector<std::string> window = {"xvfb-run", "-a", "-s", "-screen 0 1280x720x24", game.string(),
                                       "--data-dir", (dir / "window").string()};
    window.insert(window.end(), flags.begin(), flags.end());
    const Child w = RunChild(window, dir);
    ASSERT_EQ(w.status, 0) << w.err;

    EXPECT_NE(out.str().find("\"frame\":300"), std::string::npos) << out.str();
    EXPECT_EQ(w.out, out.str()) << "the window's run differs from the headless one";
    std::filesystem::remove_all(dir);
}

} // namespace
