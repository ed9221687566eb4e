// The program run in-process: flags, exit status, the --state line and determinism.
#include <unistd.h>
#include "app/RunGame.hpp"
#include "app/CommandLine.hpp"
#include "app/InitialPlayer.hpp"
#include "platform/App.hpp"
#include "platform/Behaviour.hpp"
#include "platform/ComponentRegistry.hpp"
#include "platform/Engine.hpp"
#include "platform/Fields.hpp"
#include "platform/GameObject.hpp"
#include "platform/StateReport.hpp"
#include "platform/content/InputReplay.hpp"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <chrono>
#include <sstream>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace lb;

namespace {

// Wanders by random steps and reports its score: a run that depends on frame count, seed
// and input, cheap enough for many runs.
struct Wanderer : Behaviour {
    // Largest move per frame on each axis, in either direction; the fixture's scene sets it to
    // 0.25.
    float step = 0.5f;
    int score = 0;
    std::string_view TypeName() const override { return "AppWanderer"; }
    void Load(Fields& f) override { f.Read("step", step); }
    void Awake() override {
        // The lambda reads the score when the state is asked for, not now, so the line carries the
        // final value.
        StateReport::Provide(*this, "score", [this] { return StateValue(score); });
    }
    void Update() override {
        // Two draws per frame, x before y because a braced list is evaluated left to right. The
        // position therefore depends on the seed and on the number of frames, which is what the
        // determinism tests compare.
        transform().Translate({Random::Range(-step, step), Random::Range(-step, step), 0});
        // Counts presses, not frames held: a key down at frame 3 and up at frame 4 adds 10 once.
        if (Input::KeyDown(Key::Space)) score += 10;
        if (Input::KeyDown(Key::Escape)) App::Get().Quit();
    }
};

// What a caller of the program would see: the exit status and the full text of both output
// streams.
struct RunResult {
    int status;
    std::string out, err;
};

// Gives each test a folder of its own, named by process id and test name, so test processes
// running side by side do not touch each other's files.
class AppRunGame : public ::testing::Test {
protected:
    void SetUp() override {
        // The registry outlives the single test while SetUp runs before each one, so the type is
        // added only the first time.
        if (!ComponentRegistry::Instance().Has("AppWanderer"))
            ComponentRegistry::Instance().Add<Wanderer>("AppWanderer");
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = std::filesystem::temp_directory_path() / ("lastbar-app-" + std::to_string(::getpid()) + "-" + std::string(info->name()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        // The state tests read this object back as the player: the half turn about y is what makes
        // facingRight false, and x = 2 is the start the wanderer must have left.
        scene = Write("Wander.json", R"({"version": 1, "objects": [
            {"name": "PersonajeBrizno", "position": [2, 3], "rotation": [0, 180, 0],
             "components": [{"type": "AppWanderer", "step": 0.25}]}]})");
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // The stream is a temporary that closes at the end of its statement, so the file is complete
    // on disk before the path is handed to a run. Binary mode keeps the newlines as written, which
    // matters where errors name a line.
    std::string Write(const std::string& name, const std::string& text) {
        const std::string path = (dir / name).string();
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    // Runs the program in this process with its data under the test's folder. All runs of one test
    // share that data directory, so a later run starts with whatever an earlier one saved.
    RunResult Go(std::vector<std::string> args) {
        args.insert(args.begin(), {"--data-dir", (dir / "data").string()});
        std::ostringstream out, err;
        const int status = RunGame(args, out, err);
        return {status, out.str(), err.str()};
    }
    // The shape of every refusal: status 2, nothing on stdout, and a single line on stderr that
    // contains the given piece.
    static void ExpectOneErrorLine(const RunResult& r, const std::string& piece) {
        EXPECT_EQ(r.status, 2) << r.err;
        EXPECT_TRUE(r.out.empty()) << r.out;
        // Has to stop here on empty text: the search below would then give npos, and size() - 1
        // would wrap round to the same value, so the comparison would pass.
        ASSERT_FALSE(r.err.empty());
        // The first newline must also be the last character. For "a\nb\n" the search gives 1 but
        // the last index is 3, so two lines fail.
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "one line: " << r.err;
        EXPECT_NE(r.err.find(piece), std::string::npos) << r.err;
    }

    std::filesystem::path dir;
    std::string scene;
};

// Each case pairs arguments with a piece of the expected reason. Several sit just past a limit:
// 4294967296 is one more than 32 bits hold, "ab" is one letter short of three, and the byte ff
// cannot occur in UTF-8 text.
TEST(AppCommandLine, RejectsBadArgumentsWithAReason) {
    const struct {
        std::vector<std::string> args;
        const char* expect;
    } cases[] = {
        {{"--frobnicate"}, "unknown flag --frobnicate"},
        {{"level.json"}, "unexpected argument level.json"},
        {{"--frames"}, "--frames needs a value"},
        {{"--frames", "-3"}, "--frames expects a number of frames"},
        {{"--frames", "12x"}, "--frames expects"},
        {{"--fps", "0"}, "--fps expects a frame rate 1..1000"},
        {{"--seed", "4294967296"}, "--seed expects"},
        {{"--lang", "spanish"}, "--lang expects a language code"},
        {{"--player", "ab"}, "--player expects 3 to 10"},
        {{"--player", "../../etc"}, "--player expects"},
        {{"--player", "Pepe\xff"}, "--player expects"},
        {{"--headless=yes"}, "--headless takes no value"},
        {{"--scene", "1", "--scene-file", "x.json"}, "cannot be used together"},
    };
    // The checks are EXPECTs, so one wrong message does not hide the cases after it. The first
    // argument labels a failure, so each case needs at least one.
    for (const auto& c : cases) {
        CommandLine cl;
        std::string error;
        EXPECT_FALSE(CommandLine::Parse(c.args, cl, error)) << c.args[0];
        EXPECT_NE(error.find(c.expect), std::string::npos) << c.args[0] << " -> " << error;
    }
}

// Mixes both ways of giving a value, "--scene=Nivel_1" and "--frames 120", and puts valueless
// flags between the others to show that they do not swallow the next argument.
TEST(AppCommandLine, ReadsEveryFlag) {
    CommandLine cl;
    std::string error;
    ASSERT_TRUE(CommandLine::Parse(
        {"--headless", "--scene=Nivel_1", "--frames", "120",     "--replay",   "r.txt", "--record",
         "w.txt",      "--screenshot",    "s.png",    "--state", "--data-dir", "d",     "--lang",
         "en_GB",      "--player",        "Ñandú1",   "--seed",  "7",          "--fps", "30",
         "--frame-times", "t.txt"},
        cl, error))
        << error;
    EXPECT_TRUE(cl.headless);
    EXPECT_EQ(cl.scene, "Nivel_1");
    EXPECT_EQ(cl.frames, 120u);
    EXPECT_EQ(cl.replay, "r.txt");
    EXPECT_EQ(cl.record, "w.txt");
    EXPECT_EQ(cl.screenshot, "s.png");
    EXPECT_TRUE(cl.state);
    EXPECT_EQ(cl.dataDir, "d");
    // The region is dropped: "en_GB" is kept as "en".
    EXPECT_EQ(cl.lang, "en");
    // Six characters in eight bytes of UTF-8; the name must come through with its accents
    // unchanged.
    EXPECT_EQ(cl.player, "Ñandú1");
    EXPECT_EQ(cl.seed, 7u);
    EXPECT_EQ(cl.fps, 30);
    EXPECT_EQ(cl.frameTimes, "t.txt");
}

// Help is a success and goes to stdout. The scene errors come from well-formed command lines whose
// scene does not exist, yet they must look the same as a parsing error.
TEST_F(AppRunGame, HelpAndBadArguments) {
    const RunResult help = Go({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("--scene-file PATH"), std::string::npos);
    ExpectOneErrorLine(Go({"--headless", "--bogus"}), "unknown flag --bogus");
    ExpectOneErrorLine(Go({"--headless", "--scene", "NoSuchLevel", "--frames", "1"}),
                       "no scene \"NoSuchLevel\"");
    // A number outside the build list is refused in the same words as an unknown name.
    ExpectOneErrorLine(Go({"--headless", "--scene", "999", "--frames", "1"}), "no scene \"999\"");
}

// One fault for each kind of input: a field of the wrong type, an absent scene file, a bad replay
// script and a recording that cannot be created. The message has to lead to the spot, down to
// object and field or to the line.
TEST_F(AppRunGame, UnreadableContentExitsWithOneLineNamingTheFault) {
    const std::string bad = Write("Bad.json", R"({"version": 1, "objects": [
        {"name": "Hero", "components": [{"type": "AppWanderer", "step": "far"}]}]})");
    ExpectOneErrorLine(Go({"--headless", "--scene-file", bad, "--frames", "10", "--state"}),
                       "Bad.json: object \"Hero\": field \"step\": expected a number");
    ExpectOneErrorLine(Go({"--headless", "--scene-file", (dir / "none.json").string()}),
                       "none.json: cannot be read");
    // The first line is valid, so the reported position must be 2, counted from 1.
    const std::string script = Write("bad.txt", "0 down Space\n1 kick A\n");
    ExpectOneErrorLine(Go({"--headless", "--scene-file", scene, "--replay", script}),
                       "bad.txt:2: unknown action \"kick\"");
    ExpectOneErrorLine(
        Go({"--headless", "--scene-file", scene, "--record", (dir / "no/such/dir/r.txt").string()}),
        "cannot be written");
}

// Files and places given from outside that cannot serve: each is one line naming the file,
// exit 2, before the first frame (no hang on a FIFO, no endless read of a device, no
// failure found only after the whole run).
TEST_F(AppRunGame, FilesAndPathsThatCannotServeAreRefusedBeforeAnyFrame) {
    namespace fs = std::filesystem;
    const std::string d = dir.string();
    fs::create_directories(dir / "adir.json");
    fs::create_directories(dir / "adir.tmx");
    fs::create_directories(dir / "tiles.tsx");
    // Nothing ever writes to these pipes, so a plain open for reading would wait for ever; if the
    // check were lost, the test would hang instead of failing.
    ASSERT_EQ(::mkfifo((d + "/pipe.tmx").c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo((d + "/pipe.txt").c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo((d + "/pipe.tsx").c_str(), 0600), 0);
    // Links with ordinary names to a device that never reaches an end: the kind of file has to be
    // judged on the link's target, not on its name or on the link itself.
    fs::create_symlink("/dev/zero", dir / "zero.json");
    fs::create_symlink("/dev/zero", dir / "zero.txt");
    // The map is well formed apart from what its tileset points to, so the fault lies one file
    // deeper and the message must name the tileset's path.
    const auto mapWithTileset = [&](const std::string& name, const std::string& source) {
        return Write(name, R"(<map orientation="orthogonal" width="2" height="1" tilewidth="16" tileheight="16">
 <tileset firstgid="1" source=")" + source + R"("/>
 <layer id="1" name="Suelo" width="2" height="1"><data encoding="csv">1,1</data></layer></map>)");
    };
    const std::string dirTileset = mapWithTileset("dirtiles.tmx", "tiles.tsx");
    const std::string pipeTileset = mapWithTileset("pipetiles.tmx", "pipe.tsx");
    // Frames in a script may not go backwards; the second line is the one to be blamed.
    const std::string reversed = Write("reversed.txt", "5 down Space\n3 up Space\n");
    // A directory stands where the log file belongs, so the data directory itself can be used but
    // the log cannot be opened.
    fs::create_directories(dir / "logdir" / "lastbar.log");
    fs::create_directories(dir / "prefsfifo");
    ASSERT_EQ(::mkfifo((d + "/prefsfifo/preferences.json").c_str(), 0600), 0);

    // The output cases fail in different ways: /dev/full can be opened but accepts no data, /proc
    // exists but lets no file be created in it, and the screenshot cases add an absent folder and
    // a wrong extension.
    const struct {
        std::vector<std::string> args;
        std::string expect;
    } cases[] = {
        {{"--scene-file", d + "/adir.json"}, "adir.json: cannot be read: is a directory"},
        {{"--scene-file", d + "/adir.tmx"}, "adir.tmx: cannot be read: is a directory"},
        {{"--scene-file", d + "/pipe.tmx"}, "pipe.tmx: cannot be read: is a pipe"},
        {{"--scene-file", d + "/zero.json"}, "zero.json: cannot be read: is a device"},
        {{"--scene-file", dirTileset}, "field \"source\": cannot read \"" + d + "/tiles.tsx\": is a directory"},
        {{"--scene-file", pipeTileset}, "pipe.tsx\": is a pipe"},
        {{"--scene-file", scene, "--replay", d + "/adir.json"}, "adir.json: cannot be read: is a directory"},
        {{"--scene-file", scene, "--replay", d + "/pipe.txt"}, "pipe.txt: cannot be read: is a pipe"},
        {{"--scene-file", scene, "--replay", d + "/zero.txt"}, "zero.txt: cannot be read: is a device"},
        {{"--scene-file", scene, "--replay", reversed}, "reversed.txt:2: frame 3 after frame 5"},
        {{"--scene-file", scene, "--record", "/dev/full"}, "/dev/full: cannot be written: is a device"},
        {{"--scene-file", scene, "--record", "/proc/lastbar-test.txt"}, "/proc/lastbar-test.txt: cannot be written"},
        {{"--scene-file", scene, "--screenshot", d + "/no/such/s.png"}, "s.png: cannot be written: its folder"},
        {{"--scene-file", scene, "--screenshot", "/proc/lastbar-test.png"}, "lastbar-test.png: cannot be written"},
        {{"--scene-file", scene, "--screenshot", d + "/shot.jpg"}, "the name must end in .png"},
        {{"--scene-file", scene, "--data-dir", "/"}, "the data directory / cannot be used: is the file-system root"},
        {{"--scene-file", scene, "--data-dir", "/proc/lastbar-test"}, "the data directory /proc/lastbar-test cannot"},
        {{"--scene-file", scene, "--data-dir", d + "/logdir"}, "lastbar.log: is a directory"},
        {{"--scene-file", scene, "--data-dir", d + "/prefsfifo"}, "preferences.json: is a pipe"},
    };
    for (const auto& c : cases) {
        // The common flags come first so that a case bringing its own --data-dir overrides this
        // one: the later value counts.
        std::vector<std::string> args = {"--data-dir", d + "/data", "--headless", "--frames", "3"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        std::ostringstream out, err;
        int frames = 0;
        // Calls RunGame directly because Go passes no hook. The hook runs before each frame, so a
        // count of 0 proves that the refusal came before the first of the three frames asked for.
        const int status = RunGame(args, out, err, [&frames](Engine&, std::uint64_t) { ++frames; });
        ExpectOneErrorLine({status, out.str(), err.str()}, c.expect);
        EXPECT_EQ(frames, 0) << c.expect;
    }
}

// What a crash or kill -9 left behind is cleaned at the next start, and what reading the
// data directory reports reaches the log file, not only the terminal.
TEST_F(AppRunGame, StartCleansStaleTemporariesAndLogsTheCorruptPreferences) {
    namespace fs = std::filesystem;
    // The same directory that Go passes to the run, filled here as an earlier run might have left
    // it.
    const fs::path data = dir / "data";
    fs::create_directories(data / "cloud");
    std::ofstream(data / "preferences.json") << "{not json";
    // The first three names end in ".tmp" and six more characters, the form of an unfinished save.
    // "notes.tmp" lacks those characters and "Ana.dat" is a finished file, so both must survive.
    for (const char* name : {"Ana.dat.tmpA1b2C3", "cloud/Ana.sav.tmpZZZZZZ", "Ana.dat.tmpfresh1", "notes.tmp", "Ana.dat"})
        std::ofstream(data / name) << "x";
    // Age is the second condition. All but "Ana.dat.tmpfresh1" are set back an hour, so that one
    // matches by name and is kept only because it is new.
    const auto old = fs::file_time_type::clock::now() - std::chrono::hours(1);
    for (const char* name : {"Ana.dat.tmpA1b2C3", "cloud/Ana.sav.tmpZZZZZZ", "notes.tmp", "Ana.dat"})
        fs::last_write_time(data / name, old);
    const RunResult r = Go({"--headless", "--scene-file", scene, "--frames", "1", "--state"});
    // Corrupt preferences do not stop the game: the run succeeds and the problem appears only in
    // the log.
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_FALSE(fs::exists(data / "Ana.dat.tmpA1b2C3"));
    EXPECT_FALSE(fs::exists(data / "cloud/Ana.sav.tmpZZZZZZ"));
    EXPECT_TRUE(fs::exists(data / "Ana.dat.tmpfresh1")) << "a save in progress elsewhere is left alone";
    // As old as the removed files, so it is the name alone that keeps it.
    EXPECT_TRUE(fs::exists(data / "notes.tmp"));
    EXPECT_TRUE(fs::exists(data / "Ana.dat"));
    std::ifstream log(data / "lastbar.log");
    const std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("Preferences file is corrupt"), std::string::npos) << text;
}

// The built game on its own, so nothing earlier in this process has loaded the settings.
TEST_F(AppRunGame, ABrokenPhysicsSettingsFileIsOneLineNamingFileAndField) {
    // The link leads to the running test program, and the game is expected in the same build
    // folder.
    const auto game = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "lastbar";
    ASSERT_TRUE(std::filesystem::exists(game)) << game;
    const struct {
        const char* text;
        const char* expect;
    } cases[] = {
        {R"({"gravity": "down"})", "physics.json: field \"gravity\": expected [x, y]"},
        {R"({"gravity": [0)", "physics.json: not valid JSON"},
    };
    // Both rounds use the same assets folder; opening the file for writing empties it, so the
    // second text replaces the first.
    for (const auto& c : cases) {
        const auto assets = dir / "assets";
        std::filesystem::create_directories(assets);
        std::ofstream(assets / "physics.json") << c.text;
        const std::string errPath = (dir / "stderr.txt").string();
        const pid_t pid = ::fork();
        // The child must end in exec or _exit. If it returned from here, it would go on as a
        // second test runner and its TearDown would delete the folder the parent still uses.
        if (pid == 0) {
            // From here on the child's stderr goes to a file, because the parent cannot capture
            // another process's stream in a string.
            const int e = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            ::dup2(e, 2);
            ::setenv("LASTBAR_ASSETS", assets.c_str(), 1);
            ::setenv("SDL_VIDEODRIVER", "dummy", 1);
            const std::string data = (dir / "data").string();
            ::execl(game.c_str(), game.c_str(), "--headless", "--frames", "1", "--data-dir", data.c_str(),
                    static_cast<char*>(nullptr));
            ::_exit(127);
        }
        // The file is read only after the child has ended, when its output is complete.
        int status = 0;
        ::waitpid(pid, &status, 0);
        std::ifstream in(errPath);
        const std::string err((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // A child killed by a signal has no exit status and is passed on as -1; a failed exec
        // gives 127. Neither equals the expected 2, so both fail the test.
        ExpectOneErrorLine({WIFEXITED(status) ? WEXITSTATUS(status) : -1, "", err}, c.expect);
    }
}

// Checks the content of the state line, then repeats the run unchanged and once more with another
// seed. The last comparison guards the one before it: a line that ignored the seed would match
// every time.
TEST_F(AppRunGame, StateLineCarriesEveryKeyAndTheSameRunGivesTheSameLine) {
    const std::vector<std::string> args = {"--headless", "--scene-file", scene,    "--frames",
                                           "120",        "--state",      "--seed", "3"};
    const RunResult first = Go(args);
    ASSERT_EQ(first.status, 0) << first.err;
    ASSERT_EQ(std::count(first.out.begin(), first.out.end(), '\n'), 1) << first.out;
    const auto state = nlohmann::json::parse(first.out);
    for (const std::string& key : StateReport::StandardKeys())
        EXPECT_TRUE(state.contains(key)) << key;
    EXPECT_EQ(state["frame"], 120);
    EXPECT_EQ(state["sceneName"], "Wander");
    EXPECT_TRUE(state["scene"].is_null()) << "a scene file outside the build list has no index";
    // The key is present even when the scene has nothing to report for it; its value is then null.
    EXPECT_TRUE(state["lives"].is_null());
    EXPECT_EQ(state["score"], 0);
    EXPECT_EQ(state["timeScale"], 1.0);
    ASSERT_TRUE(state["objects"].is_number_integer());
    EXPECT_GE(state["objects"].get<int>(), 1);
    ASSERT_TRUE(state["player"].is_object());
    EXPECT_EQ(state["player"]["facingRight"], false);
    EXPECT_NE(state["player"]["x"], 2.0) << "the wanderer moved";
    EXPECT_TRUE(state["player"].contains("vx"));

    // Compares the whole text. The second run also finds the data directory the first one used, so
    // nothing saved there may alter the result.
    EXPECT_EQ(Go(args).out, first.out) << "same scene, seed and input: same state";
    std::vector<std::string> otherSeed = args;
    // The seed's value is the last argument, so replacing the last element changes the seed and
    // nothing else.
    otherSeed.back() = "4";
    EXPECT_NE(Go(otherSeed).out, first.out);
}

// Runs the physics without any input and checks first where the character ends, then that a second
// run prints exactly the same text.
TEST_F(AppRunGame, FallingBodiesComeToRestTheSameWayEveryRun) {
    const std::string fixture = std::string(LASTBAR_SOURCE_DIR) + "/tests/fixtures/scenes/FallingBoxes.json";
    // At 60 frames a second, 120 frames are the two seconds the bodies need to settle.
    const std::vector<std::string> args = {"--headless", "--scene-file", fixture,
                                           "--frames",   "120",          "--state"};
    const RunResult first = Go(args);
    ASSERT_EQ(first.status, 0) << first.err;
    const auto state = nlohmann::json::parse(first.out);
    const auto& player = state["player"];
    ASSERT_TRUE(player.is_object());
    // Dropped from 6 with its feet 3.6 below the pivot, the character stands on the ground
    // (top at 0) after two seconds, and friction has stopped its slide.
    EXPECT_NEAR(player["y"].get<double>(), 3.6, 0.1);
    EXPECT_LT(player["x"].get<double>(), 2.0);
    // Resting contact can leave a tiny velocity, so it is compared with a tolerance; the repeat
    // run below has none.
    EXPECT_NEAR(player["vx"].get<double>(), 0, 1e-3);
    EXPECT_NEAR(player["vy"].get<double>(), 0, 1e-3);
    EXPECT_EQ(player["facingRight"], false);
    EXPECT_EQ(Go(args).out, first.out);
}

// Space goes down twice, at frames 3 and 10, which gives 2 * 10 = 20 points. Escape at frame 50
// quits; frames count from 0, so 51 have run by then.
TEST_F(AppRunGame, ReplayDrivesTheRunAndRecordingWritesItBack) {
    const std::string script =
        Write("play.txt", "3 down Space\n4 up Space\n10 down Space\n11 up Space\n50 down Escape\n");
    const std::string recorded = (dir / "rec.txt").string();
    const RunResult r =
        Go({"--headless", "--scene-file", scene, "--replay", script, "--record", recorded, "--state"});
    ASSERT_EQ(r.status, 0) << r.err;
    const auto state = nlohmann::json::parse(r.out);
    EXPECT_EQ(state["score"], 20);
    EXPECT_EQ(state["frame"], 51) << "headless without --frames runs until the game quits";

    // Feeds the recording, not the script. Neither run names a seed, so the match also needs the
    // default one to be the same each time.
    const RunResult again = Go({"--headless", "--scene-file", scene, "--replay", recorded, "--state"});
    EXPECT_EQ(again.out, r.out) << "the recording replays to the same state";
}

// A tool driving the run through the frame hook queues input exactly where a replay does:
// writing down what it queued and replaying that gives the same run, frame for frame.
TEST_F(AppRunGame, FrameHookInputReplaysToTheSameRun) {
    std::vector<std::uint64_t> seen;
    std::string written;
    // Plays the same keys as the script of the replay test, but one at a time from the hook, and
    // notes each line in the replay format.
    const FrameHook hook = [&](Engine& engine, std::uint64_t frame) {
        seen.push_back(frame);
        const char* action = frame == 3 || frame == 10 ? "down Space"
                             : frame == 4 || frame == 11 ? "up Space"
                             : frame == 50 ? "down Escape" : nullptr;
        if (!action) return;
        // One string serves both as the input queued now and as the line replayed later, so the
        // two cannot drift apart.
        const std::string line = std::to_string(frame) + " " + action;
        written += line + "\n";
        // A replay made of this single line and fed with the frame it names, so the input passes
        // through the same code as a whole script.
        InputReplay(InputScript::Parse(line, "hook")).Feed(engine.input(), frame);
    };
    std::ostringstream out, err;
    const int status = RunGame({"--data-dir", (dir / "data").string(), "--headless", "--scene-file", scene,
                                "--state", "--seed", "7"},
                               out, err, hook);
    ASSERT_EQ(status, 0) << err.str();
    // Stops the test if the count is off, because front() and back() below need a filled list.
    // Frames 0 to 50 make 51 calls.
    ASSERT_EQ(seen.size(), 51u) << "called once before every frame";
    EXPECT_EQ(seen.front(), 0u);
    EXPECT_EQ(seen.back(), 50u);
    EXPECT_EQ(nlohmann::json::parse(out.str())["score"], 20);

    // The seed has to be given again: the wanderer's position is part of the compared line.
    const RunResult replayed =
        Go({"--headless", "--scene-file", scene, "--replay", Write("hook.txt", written), "--state", "--seed", "7"});
    EXPECT_EQ(replayed.out, out.str());
}

TEST_F(AppRunGame, BuildListScenesByNameAndIndexAndThePlayerName) {
    // Without --scene the game starts at index 0 of the build list, the main menu.
    const RunResult menu = Go({"--headless", "--frames", "2", "--state", "--player", "Lucía"});
    ASSERT_EQ(menu.status, 0) << menu.err;
    const auto state = nlohmann::json::parse(menu.out);
    EXPECT_EQ(state["scene"], 0);
    EXPECT_EQ(state["sceneName"], "MainMenu");
    // Read after the run has returned: the name given by the flag is kept outside the engine.
    EXPECT_EQ(InitialPlayerName(), "Lucía");

    const RunResult tutorial = Go({"--headless", "--scene", "Tutorial", "--frames", "1", "--state"});
    ASSERT_EQ(tutorial.status, 0) << tutorial.err;
    const auto t = nlohmann::json::parse(tutorial.out);
    EXPECT_EQ(t["sceneName"], "Tutorial");
    // The index is taken from the first run's own state, so the test keeps working if the build
    // list is reordered.
    const RunResult byIndex =
        Go({"--headless", "--scene", std::to_string(t["scene"].get<int>()), "--frames", "1", "--state"});
    EXPECT_EQ(byIndex.out, tutorial.out);
}

} // namespace

// The pacing record: one line per presented frame after the comment lines; a file that
// cannot be written stops the run like any other bad argument.
TEST_F(AppRunGame, FrameTimesWriteOneLinePerPresentedFrame) {
    // Four frames must give four lines, numbered from 0, each with three times that are not
    // negative. The times vary with the machine, so no upper limit is checked.
    const std::string path = (dir / "times.txt").string();
    const RunResult r = Go({"--headless", "--scene-file", scene, "--frames", "4", "--frame-times", path});
    ASSERT_EQ(r.status, 0) << r.err;
    std::ifstream in(path);
    std::string line;
    std::vector<std::string> data;
    int comments = 0;
    while (std::getline(in, line)) {
        // Counts the comment lines anywhere in the file, so the total of two also rules out stray
        // ones between the frames.
        if (line.rfind("#", 0) == 0) ++comments;
        else data.push_back(line);
    }
    EXPECT_EQ(comments, 2) << "what drew the frames, then the columns";
    // Has to hold before the loop, which takes the position in the list as the expected frame
    // number.
    ASSERT_EQ(data.size(), 4u);
    for (std::size_t i = 0; i < data.size(); ++i) {
        std::istringstream fields(data[i]);
        // The starting values are ones the checks below refuse, so a field that was not read
        // cannot pass as a good one.
        unsigned long long frame = 99;
        double since = -1, update = -1, draw = -1;
        fields >> frame >> since >> update >> draw;
        // Set if any of the four fields is absent or not a number; ends the test before the values
        // are used.
        ASSERT_FALSE(fields.fail()) << data[i];
        EXPECT_EQ(frame, i);
        EXPECT_GE(since, 0);
        EXPECT_GE(update, 0);
        EXPECT_GE(draw, 0);
    }

    // The folder does not exist. The refusal has the common form even though this file only holds
    // measurements and the game could run without it.
    ExpectOneErrorLine(
        Go({"--headless", "--scene-file", scene, "--frames", "1", "--frame-times", (dir / "no/such/dir/t.txt").string()}),
        "cannot write");
}
