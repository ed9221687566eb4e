// Runs of the program one after another in one process (the solver, the bot and the tests
// do this) must each behave like a run in a process of its own: nothing one engine leaves
// behind may change what the next one does.
#include "app/RunGame.hpp"
#include "../content_levels/LevelRun.hpp"
#include "platform/App.hpp"
#include "platform/content/InputReplay.hpp"
#include "level/LevelManager.hpp"
#include "persistence/Jugador.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/render/Cursor.hpp"
#include "services/AdSettings.hpp"
#include "services/MobileAds.hpp"

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace lb;

namespace {

std::string ReadAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

class RepeatedRuns : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() / ("lastbar-repeated-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    std::vector<std::string> Flags(const std::string& scene, const std::string& replay, int frames,
                                   const std::string& data) const {
        return {"--headless", "--scene", scene, "--replay", App::DefaultAssetDir() + "/replays/" + replay,
                "--frames", std::to_string(frames), "--state", "--player", "Ana",
                "--data-dir", (dir / data).string()};
    }

    // The state line of a run in this process.
    std::string InProcess(const std::vector<std::string>& flags) {
        std::ostringstream out, err;
        EXPECT_EQ(RunGame(flags, out, err), 0) << err.str();
        return out.str();
    }

    // The state line of the game binary beside this one, run in a fresh process.
    std::string FreshProcess(const std::vector<std::string>& flags) {
        const auto game = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "lastbar";
        EXPECT_TRUE(std::filesystem::exists(game)) << game << " was not built";
        const auto outPath = dir / "child-stdout";
        const pid_t pid = ::fork();
        if (pid == 0) {
            const int o = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            const int e = ::open("/dev/null", O_WRONLY);
            ::dup2(o, 1);
            ::dup2(e, 2);
            std::vector<std::string> args{game.string()};
            args.insert(args.end(), flags.begin(), flags.end());
            std::vector<char*> argv;
            for (auto& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
        return ReadAll(outPath);
    }

    std::filesystem::path dir;
};

} // namespace

// A level played to its end-of-level screen, then the same level's opening (two message
// panels swiped away) in a new engine: the second run must match a fresh process's.
TEST_F(RepeatedRuns, ARunAfterAFinishedLevelMatchesAFreshProcess) {
    const std::vector<std::string> opening = Flags("Nivel_1", "Nivel_1.solution", 420, "second");
    const std::string fresh = FreshProcess(opening);
    ASSERT_FALSE(fresh.empty());

    // Up to the end-of-level screen, without the tap that leaves it.
    InProcess(Flags("Nivel_1", "Nivel_1.solution", 4180, "first"));
    std::filesystem::remove_all(dir / "second");
    EXPECT_EQ(InProcess(opening), fresh);
}

// The same with the first engine still alive beside the second (a tool that keeps its own
// engine and asks the program to replay a script): the live engine's screens, cameras and
// sounds belong to it alone.
TEST_F(RepeatedRuns, AnEngineStillAliveDoesNotReachARunBesideIt) {
    const std::vector<std::string> opening = Flags("Nivel_1", "Nivel_1.solution", 420, "second");
    const std::string fresh = FreshProcess(opening);
    ASSERT_FALSE(fresh.empty());

    lbtest::LevelRun first;
    ASSERT_TRUE(first.Load(first.engine.scenes().BuildIndexByName("Nivel_1")));
    InputReplay replay(InputScript::Load(App::DefaultAssetDir() + "/replays/Nivel_1.solution"));
    for (int f = 0; f < 4180; ++f) {
        replay.Feed(first.engine.input(), first.engine.time().frameCount());
        first.Frames(1);
    }
    ASSERT_NE(first.scene().Find("CanvasFinNivel"), nullptr);
    EXPECT_EQ(InProcess(opening), fresh);
}

// What a run keeps outside its engine (the music switch, the current player, the silence of
// a pause, a hidden pointer, the rewarded video's load and its drawn failures) starts afresh
// with the next engine, as a new process starts it.
TEST(NewRun, StateKeptForTheWholeRunStartsAfreshWithTheNextEngine) {
    const AdSettings saved = AdSettings::Get();
    AdSettings halfFail = saved;
    halfFail.enabled = true;
    halfFail.failureRate = 0.5f;
    AdSettings::Override(halfFail);
    auto drawFailures = [] {
        std::string drawn;
        RewardBasedVideoAd& video = RewardBasedVideoAd::Instance();
        for (int i = 0; i < 8; ++i) {
            video.LoadAd(AdRequest(), "unit");
            drawn += video.state() == AdLoadState::Failed ? 'F' : 'L';
            video.ResetLoad();
        }
        return drawn;
    };
    std::string firstFailures;
    {
        Engine first;
        first.app().SetHeadless(true);
        LevelManager::sta_sonido = false;
        Jugador::sta_namePlayer = "Ana";
        AudioListener::SetVolume(0);
        Cursor::SetVisible(false);
        firstFailures = drawFailures();
        RewardBasedVideoAd::Instance().LoadAd(AdRequest(), "unit");
    }
    Engine second;
    second.app().SetHeadless(true);
    EXPECT_TRUE(LevelManager::sta_sonido);
    EXPECT_FALSE(Jugador::sta_namePlayer.has_value());
    EXPECT_EQ(AudioListener::volume(), 1.0f);
    EXPECT_TRUE(Cursor::IsVisible());
    EXPECT_EQ(RewardBasedVideoAd::Instance().state(), AdLoadState::None);
    EXPECT_TRUE(RewardBasedVideoAd::Instance().unitId().empty());
    EXPECT_EQ(drawFailures(), firstFailures);
    EXPECT_NE(firstFailures.find('F'), std::string::npos);
    EXPECT_NE(firstFailures.find('L'), std::string::npos);
    AdSettings::Override(saved);
}
