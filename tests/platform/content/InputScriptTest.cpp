/*
 * Tests input scripts, which are lines of a frame number, an action and its arguments. Parse and
 * Load turn text into ordered events, and ToText and Format turn events back into text.
 * InputReplay queues the events into an engine's input just before the frame they belong to, while
 * InputRecorder goes the other way and writes live input as a script. The last test closes the
 * circle: it records a session, loads the file and replays it in a second engine.
 */
#include "platform/content/InputScript.hpp"
#include "platform/Engine.hpp"
#include "platform/Fields.hpp"
#include "platform/content/InputRecorder.hpp"
#include "platform/content/InputReplay.hpp"
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include <gtest/gtest.h>

using namespace lb;
using A = ScriptEvent::Action;

namespace {

TEST(ContentInputScript, ReadsEveryActionInFrameOrder) {
    const InputScript s = InputScript::Parse("# a comment\n"
                                             "  \n"
                                             "0 axis -0.5\n"
                                             "2 text Ñandú #1 \r\n"
                                             "3 tap 640 360\n"
                                             "4 press 0 0\n"
                                             "4 move 1280 720\n"
                                             "4 release 10.5 20\n"
                                             "5 down Space   # jump\n"
                                             "5 up Space\n",
                                             "s.txt");
    const auto& e = s.events();
    // Ten lines give eight events, as the comment and the blank line add none.
    ASSERT_EQ(e.size(), 8u);
    EXPECT_EQ(e[0].action, A::Axis);
    EXPECT_FLOAT_EQ(e[0].value, -0.5f);
    EXPECT_EQ(e[1].action, A::Text);
    // Here a # belongs to the text and does not open a comment, and the space at the end stays.
    // Only the carriage return of the line ending is dropped.
    EXPECT_EQ(e[1].text, "Ñandú #1 ") << "text is the rest of its line, as typed";
    EXPECT_EQ(e[2].action, A::Tap);
    EXPECT_EQ(e[2].point, (Vector2{640, 360}));
    EXPECT_EQ(e[3].action, A::Press);
    EXPECT_EQ(e[4].action, A::Move);
    EXPECT_EQ(e[5].action, A::Release);
    EXPECT_EQ(e[5].point, (Vector2{10.5f, 20}));
    EXPECT_EQ(e[6].action, A::Down);
    EXPECT_EQ(e[6].key, Key::Space);
    EXPECT_EQ(e[7].action, A::Up) << "lines of one frame keep their order";
    EXPECT_EQ(e[6].line, 9);

    // What Format writes, Parse reads back the same.
    const InputScript again = InputScript::Parse(s.ToText(), "again.txt");
    ASSERT_EQ(again.events().size(), e.size());
    for (size_t i = 0; i < e.size(); ++i) {
        ScriptEvent a = again.events()[i], b = e[i];
        // ToText writes no comments or blank lines, so the same event can sit on a different line
        // the second time. The numbers are cleared to compare the rest.
        a.line = b.line = 0;
        EXPECT_EQ(a, b) << InputScript::Format(b);
    }
}

TEST(ContentInputScript, BadLinesNameFileAndLine) {
    // Each expect is a piece of the message and not the whole of it.
    const struct {
        const char* line;
        const char* expect;
    } cases[] = {
        {"x down Space", "expected a frame number, got \"x\""},
        {"-1 down Space", "expected a frame number"},
        {"4", "missing action"},
        {"4 jump", "unknown action \"jump\""},
        {"4 down Semicolon", "unknown key \"Semicolon\""},
        {"4 down", "down needs one key"},
        {"4 up A D", "up needs one key"},
        {"4 axis 1.5", "outside -1..1"},
        {"4 axis left", "expected an axis value"},
        {"4 tap 10", "tap needs X and Y"},
        {"4 press 1281 0", "outside the 1280x720 view"},
        {"4 move 5 nan", "expected pixel coordinates"},
        {"4 text", "text needs something to type"},
        // Recorded scripts are in frame order; an earlier frame after a later one is refused.
        {"1 down Space", "frame 1 after frame 2: lines must be in frame order"},
        {"+x down Space", "expected a frame number, got \"+x\""},
        {"4 script", "script needs a file"},
        {"4 script a.txt twice", "script needs a file, then optionally until-last-tap"},
        {"4 script /nonexistent/level.solution", "cannot read the script /nonexistent/level.solution"},
    };
    for (const auto& c : cases) {
        try {
            // The tested line always comes third, after a valid event at frame 2 and a comment.
            // That gives the line number checked below and makes "1 down Space" an earlier frame
            // after a later one.
            InputScript::Parse("2 down A\n# fine so far\n" + std::string(c.line) + "\n", "play.txt");
            ADD_FAILURE() << "accepted: " << c.line;
        } catch (const ContentError& e) {
            const std::string what = e.what();
            // A search backwards that may start only at 0 finds the prefix just at the very
            // beginning of the message.
            EXPECT_EQ(what.rfind("play.txt:3: ", 0), 0u) << what;
            EXPECT_NE(what.find(c.expect), std::string::npos) << c.line << " -> " << what;
        }
    }
    EXPECT_THROW(InputScript::Load("/nonexistent/script.txt"), ContentError);
}

TEST(ContentInputScript, IncludedScriptsAndRelativeFramesFollowOnInOrder) {
    const auto dir = std::filesystem::temp_directory_path() / ("lastbar-script-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // Each stream closes within the call, so the files are complete before a script includes them.
    auto write = [&](const char* name, const char* text) { std::ofstream(dir / name) << text; };
    write("level.solution", "10 axis 1\n20 tap 900 560 # next level\n30 down Space\n");
    write("loop.txt", "0 script loop.txt\n");
    write("notap.txt", "1 axis 0\n");
    // Included frames count from the line that includes them, and + counts from the last frame
    // reached. So +2 after 5 is 7, and the axis at 10 lands on 110. The option cuts the included
    // script at its last tap, 100 + 20 = 120, dropping the tap and what follows, but that frame
    // stays as the base: +0 is 120 and +60 is 180. The included file is found beside front.txt.
    write("front.txt", "5 tap 440 330\n"
                       "+2 text Ana\n"
                       "100 script level.solution until-last-tap\n"
                       "+0 tap 380 560 # the menu button instead\n"
                       "+60 down Return\n");
    const InputScript s = InputScript::Load((dir / "front.txt").string());
    std::vector<std::string> lines;
    for (const ScriptEvent& e : s.events()) lines.push_back(InputScript::Format(e));
    EXPECT_EQ(lines, (std::vector<std::string>{"5 tap 440 330", "7 text Ana", "110 axis 1", "120 tap 380 560",
                                               "180 down Return"}));

    // Without the option the whole script goes in, shifted by 50, and +1 follows its last event:
    // 30 + 50 + 1 = 81.
    write("all.txt", "50 script level.solution\n+1 up Space\n");
    lines.clear();
    const InputScript all = InputScript::Load((dir / "all.txt").string());
    for (const ScriptEvent& e : all.events()) lines.push_back(InputScript::Format(e));
    EXPECT_EQ(lines, (std::vector<std::string>{"60 axis 1", "70 tap 900 560", "80 down Space", "81 up Space"}));

    // A script that includes itself would never end, and until-last-tap has no place to cut in a
    // script without a tap. Both are refused.
    for (const char* bad : {"0 script loop.txt\n", "0 script notap.txt until-last-tap\n"}) {
        write("bad.txt", bad);
        EXPECT_THROW(InputScript::Load((dir / "bad.txt").string()), ContentError) << bad;
    }
    std::filesystem::remove_all(dir);
}

struct ContentInputReplay : ::testing::Test {
    Engine engine;
    void SetUp() override { engine.scenes().NewEmptyScene(); }
};

TEST_F(ContentInputReplay, FeedsEachFrameAtItsStart) {
    InputReplay replay(
        InputScript::Parse("1 down D\n2 tap 100 200\n2 axis 1\n2 text hola\n3 up D\n", "r.txt"));
    // Key edges, pointer events and text last for one frame, so they are copied after each one and
    // checked once all have run.
    struct Seen {
        bool down, held, up;
        size_t pointers;
        std::string text;
        std::optional<float> axis;
    };
    std::vector<Seen> seen;
    for (std::uint64_t f = 0; f < 5; ++f) {
        // Must come before Frame, with the number of the frame about to run; fed afterwards, each
        // event would show up one frame late.
        replay.Feed(engine.input(), engine.time().frameCount());
        engine.Frame(1 / 60.0f);
        const Input& in = engine.input();
        seen.push_back({in.GetKeyDown(Key::D), in.GetKey(Key::D), in.GetKeyUp(Key::D),
                        in.pointersThisFrame().size(), in.textThisFrame(), in.axisOverride()});
    }
    EXPECT_TRUE(replay.finished());
    EXPECT_FALSE(seen[0].held);
    EXPECT_TRUE(seen[1].down && seen[1].held);
    EXPECT_TRUE(seen[2].held && !seen[2].down);
    EXPECT_TRUE(seen[3].up && !seen[3].held);
    ASSERT_EQ(seen[2].pointers, 2u) << "a tap is a press and a release in one frame";
    // Unlike the pointer events, the last position stays after its frame: the tap was in frame 2
    // and this is read after frame 4.
    EXPECT_EQ(engine.input().lastPointerPosition(), (Vector2{100, 200}));
    EXPECT_FALSE(engine.input().pointerHeld());
    EXPECT_EQ(seen[2].text, "hola");
    EXPECT_EQ(seen[3].text, "");
    EXPECT_EQ(seen[2].axis, 1.0f);
}

TEST_F(ContentInputReplay, RecordingALiveSessionGivesAScriptThatReplaysTheSame) {
    const auto dir = std::filesystem::temp_directory_path() / ("lastbar-recorder-test-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string file = (dir / "rec.txt").string();
    InputScript recorded;
    {
        // The recorder asks for the frame number through this function. The block ends its life
        // before the file is read back and before key A is pressed, so that key must not appear in
        // the script.
        InputRecorder rec(engine.input(), [this] { return engine.time().frameCount(); });
        std::string error;
        // Opened before the first input, so the file gets the same lines as the script in memory.
        ASSERT_TRUE(rec.WriteTo(file, error)) << error;
        engine.Frame(1 / 60.0f); // frame 0: nothing
        engine.input().QueueKey(Key::Space, true);
        engine.input().QueuePointer({PointerPhase::Press, {10, 20}, 1});
        engine.Frame(1 / 60.0f); // frame 1
        engine.input().QueueText("ñ\n");
        engine.input().QueueAxis(-0.25f);
        engine.input().QueueKey(Key::Space, false);
        // A position off the view is recorded at its nearest edge: x 2000 becomes 1280 and y -5
        // becomes 0. Parse would refuse the raw values.
        engine.input().QueuePointer({PointerPhase::Release, {2000, -5}, 1}); // off the view
        engine.Frame(1 / 60.0f);                                             // frame 2
        recorded = rec.script();
    }
    engine.input().QueueKey(Key::A, true);
    engine.Frame(1 / 60.0f); // not recorded any more

    // Within a frame the order is by kind and not by arrival: key, pointer, text, axis, although
    // frame 2 queued its text and axis first. The line break typed after ñ is gone, as each event
    // takes one line.
    const std::string expected =
        "1 down Space\n1 press 10 20\n2 up Space\n2 release 1280 0\n2 text ñ\n2 axis -0.25\n";
    EXPECT_EQ(recorded.ToText(), expected);
    const InputScript fromFile = InputScript::Load(file);
    EXPECT_EQ(fromFile.ToText(), expected) << "the file holds the same lines";

    // The recorded script drives a fresh engine to the same input state.
    Engine other;
    other.scenes().NewEmptyScene();
    InputReplay replay(fromFile);
    for (int f = 0; f < 3; ++f) {
        // Frame 0 has no events but is fed all the same, so both engines count frames alike.
        replay.Feed(other.input(), other.time().frameCount());
        other.Frame(1 / 60.0f);
    }
    EXPECT_TRUE(other.input().GetKeyUp(Key::Space));
    EXPECT_EQ(other.input().textThisFrame(), "ñ");
    EXPECT_EQ(other.input().axisOverride(), -0.25f);
    EXPECT_EQ(other.input().lastPointerPosition(), (Vector2{1280, 0}));
    std::filesystem::remove_all(dir);

    std::string error;
    // The recorder has no frame function here, so no frame may run while it lives; WriteTo has to
    // fail without needing one.
    InputRecorder bad(engine.input(), {});
    EXPECT_FALSE(bad.WriteTo("/nonexistent-dir/rec.txt", error));
    EXPECT_NE(error.find("cannot be written"), std::string::npos);
}

} // namespace
