/*
 * Tests the animator's playback and the controller parser against small controllers written inline
 * as JSON. Most tests share a fixture that builds a Hero with an Arm and a Hand, parses a
 * controller with Use, drives time with Evaluate or whole engine frames, and then reads state
 * names, transforms, sprites and colours. Later groups compare an animator that has a history with
 * a fresh one at the same clip time, and check that kept samples still give way to outside writes.
 * The last group feeds the parser broken input and checks what the error mentions.
 */
#include <unistd.h>
#include "platform/App.hpp"
#include "platform/Engine.hpp"
#include "platform/Log.hpp"
#include "platform/Scene.hpp"
#include "platform/anim/AnimComponents.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/anim/AnimatorController.hpp"
#include "platform/render/Resources.hpp"
#include "platform/render/SpriteRenderer.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <tuple>
#include <vector>

using namespace lb;

namespace {

// An arm with a hand that draws: enough hierarchy to see transforms, sprites and colours.
struct AnimFixture : ::testing::Test {
    Engine engine;
    Scene* scene = nullptr;
    GameObject* root = nullptr;
    Transform* arm = nullptr;
    SpriteRenderer* hand = nullptr;
    Animator* anim = nullptr;
    std::filesystem::path dir;

    void SetUp() override {
        RegisterAnimComponents();
        // Process id and test name together keep tests that run at the same time out of each
        // other's folders.
        dir = std::filesystem::temp_directory_path() /
              ("lb-anim-" + std::to_string(::getpid()) + "-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // The name of a parameterised test contains a slash, so dir itself can be several levels
        // deep. create_directories makes each missing one.
        std::filesystem::create_directories(dir / "resources" / "Test");
        // Two frames on one sheet; the sprite track steps between them.
        std::ofstream(dir / "resources" / "Test" / "Sheet.json")
            << R"({"sprites": [{"name": "a", "w": 8, "h": 8}, {"name": "b", "w": 8, "h": 8}]})";
        // The sheet is already on disk, since the temporary stream above closed at the end of its
        // statement. The caches are emptied so that Test/Sheet is read from this folder and not
        // taken from an earlier test.
        engine.app().SetAssetDir(dir.string());
        Resources::ClearCache();
        AnimatorController::ClearCache();

        scene = &engine.scenes().NewEmptyScene();
        root = scene->CreateObject("Hero");
        // The names matter: tracks address their targets by path from the object that holds the
        // animator, here "Arm" and "Arm/Hand".
        arm = &scene->CreateObject("Arm", &root->transform())->transform();
        hand = scene->CreateObject("Hand", arm)->AddComponent<SpriteRenderer>();
        anim = root->AddComponent<Animator>();
    }
    // The cached sprites come from a folder that is about to vanish, so they are dropped with it.
    void TearDown() override {
        Resources::ClearCache();
        std::filesystem::remove_all(dir);
    }

    // Parses from a string, so no controller file is needed; "test.json" merely labels errors. The
    // ASSERT ends this helper and not the calling test, which would go on with the controller it
    // had before.
    void Use(const std::string& json) {
        std::string error;
        auto ctl = AnimatorController::Parse(json, "test.json", error);
        ASSERT_TRUE(ctl) << error;
        anim->SetController(ctl);
    }
    // Goes through the whole engine frame, so time scale and the enabled flag count here. Tests
    // that want an exact amount of time call Evaluate directly.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(0.1f);
    }
};

void ExpectNear(Vector3 a, Vector3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

// There are no transitions, so the state changes by Play alone. Wave moves the arm 10 units and
// turns it 90 degrees in one second, which makes x a direct reading of clip time: x = 2.5 means
// 0.25 s. Flash has a three-number colour and Fade a four-number one, to tell tint tracks from
// tracks that own alpha. The sprite keys name a frame once by index and once by name.
const char* kPoseController = R"({
  "parameters": [{"name": "flag", "type": "bool"}],
  "clips": {
    "Wave": {"length": 1, "loop": true, "tracks": [
      {"path": "Arm", "property": "localPosition", "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [10, 0, 0]}]},
      {"path": "Arm", "property": "localRotation", "keys": [{"time": 0, "value": 0}, {"time": 1, "value": 90}]}]},
    "Grow": {"length": 0.5, "loop": false, "tracks": [
      {"path": "Arm", "property": "localScale", "keys": [{"time": 0, "value": [1, 1]}, {"time": 0.5, "value": [2, 3]}]}]},
    "Flash": {"length": 1, "tracks": [
      {"path": "Arm/Hand", "property": "sprite", "keys": [{"time": 0, "sprite": "Test/Sheet#0"}, {"time": 0.5, "sprite": "Test/Sheet:b"}]},
      {"path": "Arm/Hand", "property": "color", "keys": [{"time": 0, "value": [1, 0, 0]}, {"time": 1, "value": [0, 0, 1]}]}]},
    "Fade": {"length": 1, "tracks": [
      {"path": "Arm/Hand", "property": "color", "keys": [{"time": 0, "value": [1, 1, 1, 1]}, {"time": 1, "value": [1, 1, 1, 0]}]}]}
  },
  "layers": [{"default": "Wave", "states": [
    {"name": "Wave", "clip": "Wave"}, {"name": "Grow", "clip": "Grow"},
    {"name": "Flash", "clip": "Flash"}, {"name": "Fade", "clip": "Fade"}, {"name": "Empty"}]}]
})";

// ---- Transitions ----

struct TransitionCase {
    const char* label;
    const char* transition; // JSON of the one transition Idle -> Next
    // Null when the parameters should keep their defaults; the test checks before calling it.
    std::function<void(Animator&)> set;
    // Given to a single Evaluate, so the outcome has to be settled in one call.
    float seconds;
    const char* expected;
};

class AnimTransitions : public AnimFixture, public ::testing::WithParamInterface<TransitionCase> {};

// Splices the row's transition into a fixed controller with one parameter of each kind. Idle plays
// a looping one-second clip, so seconds and exit time use the same scale: with exitTime 0.5, a
// step of 0.4 stays and a step of 0.6 leaves. The time added by this Evaluate must therefore count
// in the same call.
TEST_P(AnimTransitions, FireOnlyWhenTheirConditionsHold) {
    const TransitionCase& c = GetParam();
    Use(std::string(R"({"parameters": [{"name": "flag", "type": "bool"}, {"name": "f", "type": "float"},
                       {"name": "i", "type": "int"}, {"name": "go", "type": "trigger"}],
                       "clips": {"One": {"length": 1, "loop": true}},
                       "layers": [{"default": "Idle", "states": [{"name": "Idle", "clip": "One"}, {"name": "Next"}],
                                   "transitions": [)") +
        c.transition + "]}]}");
    if (c.set) c.set(*anim);
    anim->Evaluate(c.seconds);
    EXPECT_EQ(anim->CurrentStateName(), c.expected) << c.label;
}

const char* kBoolTrue = R"({"from": "Idle", "to": "Next", "conditions": [{"parameter": "flag", "mode": "true"}]})";
const char* kBoolFalse = R"({"from": "Idle", "to": "Next", "conditions": [{"parameter": "flag", "mode": "false"}]})";
// The threshold is above the float's default of 0, so the transition needs a write. The comparison
// is strict: 0.5 itself does not pass, 0.51 does.
const char* kGreater = R"({"from": "Idle", "to": "Next", "conditions": [{"parameter": "f", "mode": "greater", "threshold": 0.5}]})";
// Negative so that the default of 0 does not already satisfy it.
const char* kLess = R"({"from": "Idle", "to": "Next", "conditions": [{"parameter": "f", "mode": "less", "threshold": -0.5}]})";
const char* kEquals = R"({"from": "Idle", "to": "Next", "conditions": [{"parameter": "i", "mode": "equals", "threshold": 2}]})";
// Compared with 0, the integer's default, so an untouched parameter must stay in Idle.
const char* kNotEqual = R"({"from": "Idle", "to": "Next", "conditions": [{"parameter": "i", "mode": "notEqual", "threshold": 0}]})";
const char* kTrigger = R"({"from": "Idle", "to": "Next", "conditions": [{"parameter": "go", "mode": "trigger"}]})";
// The conditions are joined by "and". With only flag set, f is still 0, which is not greater than
// 0, so nothing fires.
const char* kBoth = R"({"from": "Idle", "to": "Next", "conditions": [{"parameter": "flag", "mode": "true"},
                                                                     {"parameter": "f", "mode": "greater", "threshold": 0}]})";
// A transition may go without conditions if it has an exit time. One with neither is refused by
// the parser, as the always-true row further down shows.
const char* kExit = R"({"from": "Idle", "to": "Next", "exitTime": 0.5})";
const char* kExitAndBool = R"({"from": "Idle", "to": "Next", "exitTime": 0.5, "conditions": [{"parameter": "flag", "mode": "true"}]})";

INSTANTIATE_TEST_SUITE_P(
    AnimConditions, AnimTransitions,
    ::testing::Values(
        TransitionCase{"bool true, set", kBoolTrue, [](Animator& a) { a.SetBool("flag", true); }, 0.1f, "Next"},
        TransitionCase{"bool true, unset", kBoolTrue, nullptr, 0.1f, "Idle"},
        TransitionCase{"bool false, unset", kBoolFalse, nullptr, 0.1f, "Next"},
        TransitionCase{"bool false, set", kBoolFalse, [](Animator& a) { a.SetBool("flag", true); }, 0.1f, "Idle"},
        TransitionCase{"greater, above", kGreater, [](Animator& a) { a.SetFloat("f", 0.51f); }, 0.1f, "Next"},
        TransitionCase{"greater is strict", kGreater, [](Animator& a) { a.SetFloat("f", 0.5f); }, 0.1f, "Idle"},
        TransitionCase{"less, below", kLess, [](Animator& a) { a.SetFloat("f", -2); }, 0.1f, "Next"},
        TransitionCase{"less, above", kLess, [](Animator& a) { a.SetFloat("f", 0); }, 0.1f, "Idle"},
        TransitionCase{"equals, same", kEquals, [](Animator& a) { a.SetInteger("i", 2); }, 0.1f, "Next"},
        TransitionCase{"equals, other", kEquals, [](Animator& a) { a.SetInteger("i", 3); }, 0.1f, "Idle"},
        TransitionCase{"notEqual, default", kNotEqual, nullptr, 0.1f, "Idle"},
        TransitionCase{"notEqual, other", kNotEqual, [](Animator& a) { a.SetInteger("i", -1); }, 0.1f, "Next"},
        TransitionCase{"trigger, set", kTrigger, [](Animator& a) { a.SetTrigger("go"); }, 0.1f, "Next"},
        TransitionCase{"trigger, set then reset", kTrigger,
                       [](Animator& a) {
                           // Both calls come before the Evaluate, so no pending trigger is left
                           // for it to see.
                           a.SetTrigger("go");
                           a.ResetTrigger("go");
                       },
                       0.1f, "Idle"},
        TransitionCase{"all conditions, one missing", kBoth, [](Animator& a) { a.SetBool("flag", true); }, 0.1f, "Idle"},
        TransitionCase{"all conditions, all hold", kBoth,
                       [](Animator& a) {
                           a.SetBool("flag", true);
                           a.SetFloat("f", 1);
                       },
                       0.1f, "Next"},
        TransitionCase{"exit time, before", kExit, nullptr, 0.4f, "Idle"},
        TransitionCase{"exit time, reached", kExit, nullptr, 0.6f, "Next"},
        TransitionCase{"exit time reached, condition false", kExitAndBool, nullptr, 0.6f, "Idle"},
        TransitionCase{"condition true, exit time not reached", kExitAndBool,
                       [](Animator& a) { a.SetBool("flag", true); }, 0.4f, "Idle"}),
    [](const ::testing::TestParamInfo<TransitionCase>& info) {
        // gtest accepts just letters, digits and underscores in these names, and they must be
        // unique: "bool true, set" becomes "bool_true__set". The cast to unsigned char is needed
        // because isalnum is undefined for negative values.
        std::string n = info.param.label;
        std::replace_if(n.begin(), n.end(), [](char ch) { return !std::isalnum(static_cast<unsigned char>(ch)); }, '_');
        return n;
    });

// Both directions wait for the same trigger. If firing did not spend it, the second Evaluate would
// bounce straight back to A. A trigger can be read with GetBool, which shows it cleared.
TEST_F(AnimFixture, TriggerIsSpentByTheTransitionItFires) {
    Use(R"({"parameters": [{"name": "go", "type": "trigger"}],
            "layers": [{"default": "A", "states": [{"name": "A"}, {"name": "B"}],
                        "transitions": [{"from": "A", "to": "B", "conditions": [{"parameter": "go", "mode": "trigger"}]},
                                        {"from": "B", "to": "A", "conditions": [{"parameter": "go", "mode": "trigger"}]}]}]})");
    anim->SetTrigger("go");
    anim->Evaluate(0.1f);
    EXPECT_EQ(anim->CurrentStateName(), "B");
    EXPECT_FALSE(anim->GetBool("go"));
    anim->Evaluate(0.1f); // without a new trigger B stays
    EXPECT_EQ(anim->CurrentStateName(), "B");
    anim->SetTrigger("go");
    anim->Evaluate(0.1f);
    EXPECT_EQ(anim->CurrentStateName(), "A");
}

// Checks the Any State transition from Run, a state that has no transition of its own to Hurt, and
// then keeps its condition true while already in the target.
TEST_F(AnimFixture, AnyStateReachesItsTargetFromEveryStateButDoesNotRestartIt) {
    Use(R"({"parameters": [{"name": "hurt", "type": "bool"}, {"name": "run", "type": "bool"}],
            "clips": {"One": {"length": 1}},
            "layers": [{"default": "Idle", "states": [{"name": "Idle"}, {"name": "Run"}, {"name": "Hurt", "clip": "One"}],
                        "transitions": [{"from": "Idle", "to": "Run", "conditions": [{"parameter": "run", "mode": "true"}]},
                                        {"from": "Any State", "to": "Hurt", "conditions": [{"parameter": "hurt", "mode": "true"}]},
                                        {"from": "Hurt", "to": "Idle", "conditions": [{"parameter": "hurt", "mode": "false"}]}]}]})");
    anim->SetBool("run", true);
    anim->Evaluate(0.1f);
    ASSERT_EQ(anim->CurrentStateName(), "Run");
    anim->SetBool("hurt", true);
    anim->Evaluate(0.1f);
    EXPECT_EQ(anim->CurrentStateName(), "Hurt");
    // Held true, the Any State transition must not send Hurt back to its start each frame.
    anim->Evaluate(0.25f);
    anim->Evaluate(0.25f);
    // The step that entered Hurt left it at time 0, and two steps of 0.25 in a one-second clip
    // make 0.5. A restart on each Evaluate would leave this at 0.
    EXPECT_NEAR(anim->NormalizedTime(), 0.5f, 1e-4f);
    anim->SetBool("hurt", false);
    anim->SetBool("run", false);
    anim->Evaluate(0.1f);
    EXPECT_EQ(anim->CurrentStateName(), "Idle");
}

// An exit time is a point that the step must cross, not a mark that stays passed. On a one-second
// loop with exitTime 0.5 the points are 0.5, 1.5, 2.5 and so on, so a condition that turns true at
// 0.7 has to wait for the next one.
TEST_F(AnimFixture, ExitTimeOnALoopComesRoundOncePerLoop) {
    Use(R"({"parameters": [{"name": "flag", "type": "bool"}],
            "clips": {"One": {"length": 1, "loop": true}},
            "layers": [{"default": "Idle", "states": [{"name": "Idle", "clip": "One"}, {"name": "Next"}],
                        "transitions": [{"from": "Idle", "to": "Next", "exitTime": 0.5,
                                         "conditions": [{"parameter": "flag", "mode": "true"}]}]}]})");
    anim->Evaluate(0.7f); // passed 0.5 with the flag off
    anim->SetBool("flag", true);
    anim->Evaluate(0.2f); // 0.9: not at an exit point
    EXPECT_EQ(anim->CurrentStateName(), "Idle");
    anim->Evaluate(0.5f); // 1.4
    EXPECT_EQ(anim->CurrentStateName(), "Idle");
    anim->Evaluate(0.2f); // 1.6 passes 1.5
    EXPECT_EQ(anim->CurrentStateName(), "Next");
}

// Transitions left unchecked while nothing they read changed must fire on the very frame a
// fresh check would: a parameter written after quiet frames, an exit time reached with the
// parameters still, a trigger spent by an earlier layer, a state entered by Play.
TEST_F(AnimFixture, TransitionsFireOnTheFrameTheirInputsAllowAfterQuietFrames) {
    // The two layers run on separate clocks. Play("Idle") restarts the first layer, while Wait
    // runs on from the beginning and meets its exit points at 0.7, 1.7 and 2.7 of the summed
    // seconds. When editing a step's seconds, add up both clocks again, because later rows depend
    // on where the earlier ones leave them.
    Use(R"({"parameters": [{"name": "f", "type": "float"}, {"name": "flag", "type": "bool"},
                           {"name": "go", "type": "trigger"}],
            "clips": {"One": {"length": 1, "loop": true}},
            "layers": [{"default": "Idle", "states": [{"name": "Idle", "clip": "One"}, {"name": "High"},
                                                       {"name": "Late"}, {"name": "Gone"}],
                        "transitions": [{"from": "Idle", "to": "Gone", "conditions": [{"parameter": "go", "mode": "trigger"}],
                                         "exitTime": 0.5},
                                        {"from": "Idle", "to": "High", "conditions": [{"parameter": "f", "mode": "greater", "threshold": 0.5}]},
                                        {"from": "Idle", "to": "Late", "conditions": [{"parameter": "flag", "mode": "true"}],
                                         "exitTime": 0.75}]},
                       {"name": "Second", "default": "Wait", "states": [{"name": "Wait", "clip": "One"}, {"name": "Got"}],
                        "transitions": [{"from": "Wait", "to": "Got", "conditions": [{"parameter": "go", "mode": "trigger"}],
                                         "exitTime": 0.7}]}]})");
    // A parameter kept as an object. The steps mix it with the plain name to show that writes by
    // either route wake the transitions.
    const AnimParam f("f");
    struct Step {
        const char* label;
        // Runs before the Evaluate of its step, as game code would.
        std::function<void()> act;
        float seconds;
        // Expected state of the first and second layer after the step.
        const char* first;
        const char* second;
    };
    // The first layer reaches Late at 0.1 + 0.3 + 0.3 + 0.1 = 0.8, past its 0.75. After the last
    // return to Idle it stands at 0.2 + 0.1 = 0.3, and the step of 0.25 takes it over 0.5 to Gone.
    // In that same step the second layer goes from 1.65 to 1.90, over 1.7, but finds the trigger
    // spent. The last step takes it from 2.20 to 2.80, over 2.7, with a new trigger.
    const std::vector<Step> steps = {
        {"quiet", [] {}, 0.1f, "Idle", "Wait"},
        {"quiet again", [] {}, 0.1f, "Idle", "Wait"},
        {"the same value written", [&] { anim->SetFloat("f", 0); }, 0.1f, "Idle", "Wait"},
        {"a value below the threshold", [&] { anim->SetFloat(f, 0.5f); }, 0.1f, "Idle", "Wait"},
        {"above it after quiet frames", [&] { anim->SetFloat(f, 0.6f); }, 0.05f, "High", "Wait"},
        {"high, quiet", [] {}, 0.05f, "High", "Wait"},
        {"played back", [&] { anim->Play("Idle"); }, 0.05f, "High", "Wait"}, // f still holds: fires at once
        {"reset", [&] { anim->SetFloat(f, 0); anim->Play("Idle"); }, 0.1f, "Idle", "Wait"},
        {"flag set before its exit time", [&] { anim->SetBool("flag", true); }, 0.3f, "Idle", "Wait"},
        {"still before it", [] {}, 0.3f, "Idle", "Wait"},
        {"exit time reached with nothing written", [] {}, 0.1f, "Late", "Wait"},
        {"back", [&] { anim->SetBool("flag", false); anim->Play("Idle"); }, 0.2f, "Idle", "Wait"},
        // The trigger holds for both layers, quiet since it was set. In one frame both reach
        // their exit times (0.5 and 1.7); the first layer spends it, so the second must not fire.
        {"trigger set", [&] { anim->SetTrigger("go"); }, 0.1f, "Idle", "Wait"},
        {"both exit times, the first layer first", [] {}, 0.25f, "Gone", "Wait"},
        {"quiet after the spend", [] {}, 0.3f, "Gone", "Wait"},
        {"a new trigger, the second's next exit time", [&] { anim->SetTrigger("go"); }, 0.6f, "Gone", "Got"},
    };
    for (const Step& step : steps) {
        // Adds the label to any failure inside the loop, since all steps share the same check
        // lines.
        SCOPED_TRACE(step.label);
        step.act();
        anim->Evaluate(step.seconds);
        EXPECT_EQ(anim->CurrentStateName(0), step.first);
        EXPECT_EQ(anim->CurrentStateName(1), step.second);
    }
}

// ---- Play, state names, speed, time scale ----

TEST_F(AnimFixture, PlayEntersAStateAtOnceFromItsStart) {
    // After half a second of Wave, a switch to Grow must show at once, before any Evaluate, and at
    // time 0. Returning to Wave and adding 0.25 s gives x = 2.5; had it resumed where it was left,
    // x would be 7.5.
    Use(kPoseController);
    EXPECT_EQ(anim->CurrentStateName(), "Wave");
    anim->Evaluate(0.5f);
    anim->Play("Grow");
    EXPECT_EQ(anim->CurrentStateName(), "Grow");
    EXPECT_TRUE(anim->IsInState("Grow"));
    EXPECT_FALSE(anim->IsInState("Wave"));
    EXPECT_FLOAT_EQ(anim->NormalizedTime(), 0);
    anim->Play("Wave"); // back from the beginning, not where it was left
    anim->Evaluate(0.25f);
    ExpectNear(arm->localPosition(), {2.5f, 0, 0});
}

// A repeated mistake is logged once: the two calls with "Nope" share one line and the call with
// layer 3 adds the second. Playback stays in Wave, and queries on a layer that does not exist
// answer with an empty name or false.
TEST_F(AnimFixture, BadStateOrLayerIsIgnoredWithOneLogLine) {
    Use(kPoseController);
    Log::StartCapture();
    anim->Play("Nope");
    anim->Play("Nope");
    anim->Play("Wave", 3);
    const auto lines = Log::StopCapture();
    EXPECT_EQ(anim->CurrentStateName(), "Wave");
    EXPECT_EQ(anim->CurrentStateName(3), "");
    EXPECT_FALSE(anim->IsInState("Wave", 3));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("Nope"), std::string::npos);
}

// Two writes and a read of "missing" produce one line between them, so a mistake in per-frame game
// code does not flood the log. The second line is for writing a float to a bool, which must leave
// the bool unchanged.
TEST_F(AnimFixture, UnknownOrMismatchedParametersAreIgnoredWithOneLineEach) {
    Use(kPoseController);
    Log::StartCapture();
    anim->SetBool("missing", true);
    anim->SetBool("missing", false);
    EXPECT_FALSE(anim->GetBool("missing"));
    anim->SetFloat("flag", 3); // a bool, not a float
    EXPECT_FALSE(anim->GetBool("flag"));
    const auto lines = Log::StopCapture();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("\"missing\""), std::string::npos);
    EXPECT_NE(lines[1].find("\"flag\""), std::string::npos);
    EXPECT_TRUE(anim->HasParameter("flag"));
    EXPECT_FALSE(anim->HasParameter("missing"));
}

// Wave's x is ten times the clip time. Two frames give 0.2 s and x = 2, one at double speed adds
// 0.2 s for x = 4, and five frames at time scale 0 add nothing. Two at half speed add 0.1 s,
// giving x = 5.
TEST_F(AnimFixture, FramesAdvanceInGameTimeTimesSpeedAndFreezeAtTimeScaleZero) {
    Use(kPoseController);
    Frames(2); // LateUpdate evaluates 0.1 s per frame
    ExpectNear(arm->localPosition(), {2, 0, 0});
    anim->speed = 2;
    Frames(1);
    ExpectNear(arm->localPosition(), {4, 0, 0});
    engine.time().SetTimeScale(0);
    Frames(5);
    ExpectNear(arm->localPosition(), {4, 0, 0});
    engine.time().SetTimeScale(1);
    anim->speed = 0.5f;
    Frames(2);
    ExpectNear(arm->localPosition(), {5, 0, 0});
}

TEST_F(AnimFixture, StateSpeedMultipliesPlaybackSpeed) {
    Use(R"({"clips": {"Move": {"length": 1, "tracks": [{"path": "Arm", "property": "localPosition",
              "keys": [{"time": 0, "value": [0, 0]}, {"time": 1, "value": [1, 0]}]}]}},
            "layers": [{"states": [{"name": "Fast", "clip": "Move", "speed": 3}]}]})");
    // The animator's speed and the state's speed multiply: 0.2 s x 0.5 x 3 = 0.3 s of clip, and x
    // equals clip time here. The layer names no default, so its single state is the one that
    // plays.
    anim->speed = 0.5f;
    anim->Evaluate(0.2f);
    ExpectNear(arm->localPosition(), {0.3f, 0, 0});
}

TEST_F(AnimFixture, DisabledAnimatorHoldsThePose) {
    Use(kPoseController);
    Frames(1);
    // One frame has brought x to 1. If the animator still ran, the three that follow would take it
    // to 4.
    anim->SetEnabled(false);
    Frames(3);
    ExpectNear(arm->localPosition(), {1, 0, 0});
}

// ---- What a pose writes ----

TEST_F(AnimFixture, TransformKeysInterpolateLoopAndHold) {
    Use(kPoseController);
    anim->Evaluate(0.5f);
    ExpectNear(arm->localPosition(), {5, 0, 0});
    // Half of the 90-degree turn, so rotation keys are given in degrees about Z.
    EXPECT_NEAR(arm->localRotation().ZAngle(), 45, 1e-3f);
    anim->Evaluate(0.75f); // 1.25 wraps to 0.25
    ExpectNear(arm->localPosition(), {2.5f, 0, 0});

    anim->Play("Grow"); // not looping: holds the last key
    // Halfway through the half-second clip, so the scale lies midway between (1, 1) and (2, 3).
    // The keys carry two numbers, and z stays 1.
    anim->Evaluate(0.25f);
    ExpectNear(arm->localScale(), {1.5f, 2, 1});
    anim->Evaluate(5);
    ExpectNear(arm->localScale(), {2, 3, 1});
    // Still Wave's value from time 0.25: changing state does not reset what the new clip leaves
    // out.
    ExpectNear(arm->localPosition(), {2.5f, 0, 0}); // Grow does not animate position
}

TEST_F(AnimFixture, SpriteFramesStepAndColoursInterpolate) {
    Use(kPoseController);
    // The sprites come in sheet order, so index 0 is frame "a" and index 1 is "b".
    const auto sheet = Resources::LoadAllSprites("Test/Sheet");
    ASSERT_EQ(sheet.size(), 2u);
    anim->Play("Flash");
    anim->Evaluate(0.25f);
    // At 0.25 the next frame's key at 0.5 has not been reached, and sprites do not blend, so it is
    // still the first. The colour does blend: a quarter of the way from red to blue gives 0.75 and
    // 0.25. At 0.75 the second frame shows.
    EXPECT_EQ(hand->sprite, sheet[0]);
    EXPECT_NEAR(hand->color.r, 0.75f, 1e-4f);
    EXPECT_NEAR(hand->color.b, 0.25f, 1e-4f);
    anim->Evaluate(0.5f);
    EXPECT_EQ(hand->sprite, sheet[1]);
}

TEST_F(AnimFixture, ColourIsLeftToGameCodeUnlessTheClipAnimatesIt) {
    Use(kPoseController);
    // The respawn blink fades a body part's alpha while the body animates.
    hand->color = Color{0.2f, 0.4f, 0.6f, 0.3f};
    anim->Evaluate(0.3f); // Wave: transforms only
    EXPECT_EQ(hand->color, (Color{0.2f, 0.4f, 0.6f, 0.3f}));

    // An rgb colour track sets the tint but leaves alpha alone.
    anim->Play("Flash");
    // A step of no time applies Flash's first key, full red, without moving on. Alpha must still
    // be the 0.3 set above.
    anim->Evaluate(0.0f);
    EXPECT_FLOAT_EQ(hand->color.a, 0.3f);
    EXPECT_FLOAT_EQ(hand->color.r, 1.0f);

    // An rgba track owns alpha too.
    anim->Play("Fade");
    // Fade's alpha runs from 1 to 0 over one second, so half a second gives 0.5 and replaces the
    // 0.3.
    anim->Evaluate(0.5f);
    EXPECT_NEAR(hand->color.a, 0.5f, 1e-4f);
}

TEST_F(AnimFixture, AHeldPoseDoesNotCountAsAMove) {
    Use(kPoseController);
    anim->Play("Grow");
    anim->Evaluate(1); // past the end: the scale stays at its last key
    // The transform's version changes when the transform is written with something new. Taken once
    // the scale has reached its last key, it must then stand still although the animator goes on
    // evaluating.
    const unsigned before = arm->version();
    anim->Evaluate(0.1f);
    anim->Evaluate(0.1f);
    EXPECT_EQ(arm->version(), before);
}

// The track for "Ghost" comes first in the clip, so the test also shows that a path without an
// object does not hold up the tracks after it: the arm still reaches 0.5 + 0.1 = 0.6.
TEST_F(AnimFixture, MissingOrDestroyedTargetsAreSkipped) {
    Use(R"({"clips": {"Move": {"length": 1, "tracks": [
              {"path": "Ghost", "property": "localPosition", "keys": [{"time": 0, "value": [1, 1]}]},
              {"path": "Arm", "property": "localPosition", "keys": [{"time": 0, "value": [0, 0]}, {"time": 1, "value": [1, 0]}]}]}},
            "layers": [{"states": [{"name": "Move", "clip": "Move"}]}]})");
    Log::StartCapture();
    anim->Evaluate(0.5f);
    anim->Evaluate(0.1f);
    const auto lines = Log::StopCapture();
    ASSERT_EQ(lines.size(), 1u); // once, not every frame
    EXPECT_NE(lines[0].find("Ghost"), std::string::npos);
    ExpectNear(arm->localPosition(), {0.6f, 0, 0});

    // From here on arm must not be dereferenced, which is why the last check looks for the child
    // by name from root.
    scene->Destroy(arm->gameObject());
    Frames(2); // the destroyed arm is gone; evaluating must not touch it
    EXPECT_EQ(root->transform().Find("Arm"), nullptr);
}

// Two layers animate different properties of the same arm. In one Evaluate the first moves Walk to
// 0.5 s while the second takes its transition from Down to Aim. Aim has a single key, so its 30
// degrees are there at time 0, and neither layer disturbs the other's property.
TEST_F(AnimFixture, LayersKeepTheirOwnStates) {
    Use(R"({"parameters": [{"name": "aim", "type": "bool"}],
            "clips": {"Walk": {"length": 1, "tracks": [{"path": "Arm", "property": "localPosition",
                        "keys": [{"time": 0, "value": [0, 0]}, {"time": 1, "value": [1, 0]}]}]},
                      "Aim": {"length": 1, "tracks": [{"path": "Arm", "property": "localRotation",
                        "keys": [{"time": 0, "value": 30}]}]}},
            "layers": [{"states": [{"name": "Walk", "clip": "Walk"}]},
                       {"name": "Arms", "default": "Down", "states": [{"name": "Down"}, {"name": "Aim", "clip": "Aim"}],
                        "transitions": [{"from": "Down", "to": "Aim", "conditions": [{"parameter": "aim", "mode": "true"}]}]}]})");
    anim->SetBool("aim", true);
    anim->Evaluate(0.5f);
    EXPECT_EQ(anim->layerCount(), 2);
    EXPECT_EQ(anim->CurrentStateName(0), "Walk");
    EXPECT_EQ(anim->CurrentStateName(1), "Aim");
    ExpectNear(arm->localPosition(), {0.5f, 0, 0});
    EXPECT_NEAR(arm->localRotation().ZAngle(), 30, 1e-3f);
}

// ---- Samples kept between frames ----

// Five position keys and three sprite frames over one second.
const char* kKeysController = R"({
  "clips": {"Walk": {"length": 1, "loop": true, "tracks": [
      {"path": "Arm", "property": "localPosition", "keys": [{"time": 0, "value": [0, 0]}, {"time": 0.25, "value": [4, 1]},
        {"time": 0.5, "value": [4, 1]}, {"time": 0.75, "value": [-2, 3]}, {"time": 1, "value": [0, 0]}]},
      {"path": "Arm/Hand", "property": "sprite", "keys": [{"time": 0, "sprite": "Test/Sheet:a"},
        {"time": 0.4, "sprite": "Test/Sheet:b"}, {"time": 0.8, "sprite": "Test/Sheet:a"}]}]}},
  "layers": [{"states": [{"name": "Walk", "clip": "Walk"}]}]
})";

struct TimeJump {
    const char* label;
    // Several small steps instead of one, because the order in which the keys are passed is what
    // the case is about.
    std::vector<float> steps; // seconds per Evaluate; a negative speed runs them backwards
    float speed;
};

// gtest finds this by argument type and uses it to print the parameter in failures. It has to stay
// in the same namespace as the type.
void PrintTo(const TimeJump& c, std::ostream* os) { *os << c.label; }

class AnimKeysKept : public AnimFixture, public ::testing::WithParamInterface<TimeJump> {};

// Whatever way time got there (forward, back, wrapped round a loop), the pose is the one a
// fresh animator shows at the same clip time.
TEST_P(AnimKeysKept, PoseIsTheSameAsAFreshAnimatorAtTheSameTime) {
    const TimeJump& c = GetParam();
    Use(kKeysController);
    anim->speed = c.speed;
    // Clip time with the speed already multiplied in, because the fresh animator runs at its
    // default speed. It stays negative for the reversed row: 0.6 s at speed -1 gives -0.6, and
    // both animators have to wrap that into the loop alike.
    float total = 0;
    for (float s : c.steps) {
        anim->Evaluate(s);
        total += s * c.speed;
    }
    const Vector3 pos = arm->localPosition();
    const SpriteRef sprite = hand->sprite;

    // The comparison object repeats the child names, so the same controller paths resolve to its
    // own arm and hand.
    GameObject* other = scene->CreateObject("Other");
    Transform* otherArm = &scene->CreateObject("Arm", &other->transform())->transform();
    SpriteRenderer* otherHand = scene->CreateObject("Hand", otherArm)->AddComponent<SpriteRenderer>();
    Animator* fresh = other->AddComponent<Animator>();
    fresh->SetController(anim->controller());
    fresh->Evaluate(total);
    // Compared exactly and not with ExpectNear: a sample kept from earlier frames has to give the
    // same numbers as one computed from scratch.
    EXPECT_EQ(pos, otherArm->localPosition()) << c.label;
    EXPECT_EQ(sprite, otherHand->sprite) << c.label;
    // Two empty sprites would compare equal, so this makes sure that a frame was really set.
    EXPECT_TRUE(sprite) << c.label;
}

// Each row ends somewhere an outdated key position would show. Round the loop, 0.3 + 0.4 + 0.4 =
// 1.1 comes back to 0.1, in the first segment, after having been in the third. Backwards, 0.9 -
// 0.3 - 0.3 - 0.2 = 0.1 passes the keys in descending order. The exact row stops on 0.25, 0.5 and
// 0.75, where two segments meet.
INSTANTIATE_TEST_SUITE_P(
    AnimSamples, AnimKeysKept,
    ::testing::Values(TimeJump{"forward through every key", {0.1f, 0.2f, 0.2f, 0.1f, 0.15f}, 1},
                      TimeJump{"round the loop into an early key", {0.3f, 0.4f, 0.4f}, 1},
                      TimeJump{"exactly onto keys", {0.25f, 0.25f, 0.25f}, 1},
                      TimeJump{"backwards", {0.9f, -0.3f, -0.3f, -0.2f}, 1},
                      TimeJump{"played in reverse", {0.1f, 0.2f, 0.3f}, -1}),
    [](const ::testing::TestParamInfo<TimeJump>& info) {
        std::string n = info.param.label;
        std::replace_if(n.begin(), n.end(), [](char ch) { return !std::isalnum(static_cast<unsigned char>(ch)); }, '_');
        return n;
    });

// Covers three reasons why a value may not change between frames: equal keys or a single key, a
// clip held past its end, and a paused game. In each of them the animator still owns the
// properties its clip animates, so what others write to them has to be overwritten on the next
// evaluation.
TEST_F(AnimFixture, AHeldOrConstantPoseStillPutsBackWhatGameCodeMoved) {
    Use(R"({"clips": {
              "Hold": {"length": 1, "tracks": [
                {"path": "Arm", "property": "localPosition", "keys": [{"time": 0, "value": [3, 0]}, {"time": 1, "value": [3, 0]}]},
                {"path": "Arm/Hand", "property": "sprite", "keys": [{"time": 0, "sprite": "Test/Sheet:b"}]}]},
              "Grow": {"length": 0.5, "loop": false, "tracks": [
                {"path": "Arm", "property": "localScale", "keys": [{"time": 0, "value": [1, 1]}, {"time": 0.5, "value": [2, 3]}]},
                {"path": "Arm", "property": "localRotation", "keys": [{"time": 0, "value": 0}, {"time": 0.5, "value": 40}]}]}},
            "layers": [{"states": [{"name": "Hold", "clip": "Hold"}, {"name": "Grow", "clip": "Grow"}]}]})");
    const auto sheet = Resources::LoadAllSprites("Test/Sheet");
    ASSERT_EQ(sheet.size(), 2u);
    anim->Evaluate(0.1f);
    ExpectNear(arm->localPosition(), {3, 0, 0});
    arm->SetLocalPosition({7, 7, 0});
    hand->sprite = sheet[0];
    // The track's one frame is "b", sheet[1], so putting "a" here is a visible change to undo.
    anim->Evaluate(0.1f);
    ExpectNear(arm->localPosition(), {3, 0, 0});
    EXPECT_EQ(hand->sprite, sheet[1]);

    anim->Play("Grow");
    anim->Evaluate(2); // held at its last key from now on
    // A second evaluation past the end, so that the pose has already repeated itself before it is
    // disturbed.
    anim->Evaluate(0.1f);
    arm->SetLocalScale({1, 1, 1});
    arm->SetLocalRotation(Quaternion::Identity());
    anim->Evaluate(0.1f);
    ExpectNear(arm->localScale(), {2, 3, 1});
    EXPECT_NEAR(arm->localRotation().ZAngle(), 40, 1e-3f);
    // Frames still evaluates the animator with zero seconds, and that has to be enough to restore
    // the scale.
    engine.time().SetTimeScale(0); // paused: the same time again
    arm->SetLocalScale({5, 5, 1});
    Frames(1);
    ExpectNear(arm->localScale(), {2, 3, 1});
}

// A pose that has settled (its value unchanged, its target untouched) is not checked
// again; any write to the target by someone else must still be put back at once, and a
// write to another of the target's values must not make the animator write.
struct SettledCase {
    // Name of the state to play; it also goes into the test's name.
    const char* state;
    bool paused; // held by a zero time scale instead of by the track itself
    // Writes a value that the state does animate, and that must be put back.
    std::function<void(Transform&)> disturb;
    std::function<void(Transform&)> other; // a value this state does not animate
};

void PrintTo(const SettledCase& c, std::ostream* os) { *os << c.state << (c.paused ? " paused" : ""); }

class AnimSettled : public AnimFixture, public ::testing::WithParamInterface<SettledCase> {};

// Lets the pose settle, disturbs it and expects it back after one frame. It then writes a property
// the state leaves alone and expects that write to survive, with no further write by the animator.
TEST_P(AnimSettled, AWriteBySomeoneElseIsPutBack) {
    const SettledCase& c = GetParam();
    Use(R"({"clips": {
              "Hold": {"length": 1, "tracks": [
                {"path": "Arm", "property": "localPosition", "keys": [{"time": 0, "value": [3, 1]}, {"time": 1, "value": [3, 1]}]}]},
              "Turn": {"length": 1, "tracks": [{"path": "Arm", "property": "localRotation", "keys": [{"time": 0, "value": 40}]}]},
              "Grow": {"length": 0.5, "loop": false, "tracks": [
                {"path": "Arm", "property": "localScale", "keys": [{"time": 0, "value": [1, 1]}, {"time": 0.5, "value": [2, 3]}]}]},
              "Walk": {"length": 1, "tracks": [
                {"path": "Arm", "property": "localPosition", "keys": [{"time": 0, "value": [0, 0]}, {"time": 1, "value": [10, 0]}]},
                {"path": "Arm", "property": "localRotation", "keys": [{"time": 0, "value": 0}, {"time": 1, "value": 90}]}]}},
            "layers": [{"states": [{"name": "Hold", "clip": "Hold"}, {"name": "Turn", "clip": "Turn"},
                                   {"name": "Grow", "clip": "Grow"}, {"name": "Walk", "clip": "Walk"}]}]})");
    anim->Play(c.state);
    // Long enough to take Grow past its 0.5 s end. Walk is still mid-clip at 0.7 and would keep
    // moving, which is why its rows need the pause.
    anim->Evaluate(0.7f);
    if (c.paused) engine.time().SetTimeScale(0);
    // The paused case must go through Frames, since the zero time scale acts on engine frames and
    // not on a direct Evaluate, which would move the clip on by 0.1 s.
    auto frame = [&] {
        if (c.paused) Frames(1);
        else anim->Evaluate(0.1f);
    };
    // All three parts together, so an unwanted change to a property outside the track is caught as
    // well.
    auto pose = [&] { return std::tuple{arm->localPosition(), arm->localRotation(), arm->localScale()}; };
    // Several unchanged frames give the animator the chance to stop checking before the first
    // disturbance.
    for (int i = 0; i < 3; ++i) frame();
    const auto settled = pose();
    // The second round shows that putting a value back does not blind the animator to the next
    // write.
    for (int round = 0; round < 2; ++round) {
        c.disturb(*arm);
        // Guards the row itself: a disturbance equal to the settled pose would prove nothing.
        ASSERT_NE(pose(), settled);
        frame();
        EXPECT_EQ(pose(), settled) << "round " << round;
        frame();
        EXPECT_EQ(pose(), settled) << "round " << round;
    }
    c.other(*arm);
    const auto moved = pose();
    // Read after the outside write, so any later difference comes from the animator.
    const unsigned version = arm->version();
    frame();
    frame();
    EXPECT_EQ(pose(), moved);
    EXPECT_EQ(arm->version(), version);
}

// Hold stands still through equal keys, Turn through a single key, Grow by having ended, and Walk
// through the pause. Walk appears twice because it has two tracks on the arm, and each has to
// notice a write to its own property.
INSTANTIATE_TEST_SUITE_P(
    AnimSamples, AnimSettled,
    ::testing::Values(
        SettledCase{"Hold", false, [](Transform& t) { t.SetLocalPosition({7, 7, 0}); },
                    [](Transform& t) { t.SetLocalRotation(Quaternion::AboutZ(10)); }},
        SettledCase{"Turn", false, [](Transform& t) { t.SetLocalRotation(Quaternion::Identity()); },
                    [](Transform& t) { t.SetLocalPosition({-1, 2, 0}); }},
        SettledCase{"Grow", false, [](Transform& t) { t.SetLocalScale({1, 1, 1}); },
                    [](Transform& t) { t.SetLocalPosition({-1, 2, 0}); }},
        SettledCase{"Walk", true, [](Transform& t) { t.SetLocalPosition({0, 0, 0}); },
                    [](Transform& t) { t.SetLocalScale({4, 4, 1}); }},
        SettledCase{"Walk", true, [](Transform& t) { t.SetLocalRotation(Quaternion::AboutZ(-5)); },
                    [](Transform& t) { t.SetLocalScale({4, 4, 1}); }}),
    [](const ::testing::TestParamInfo<SettledCase>& info) {
        // The index keeps the two Walk rows apart: they become WalkPaused3 and WalkPaused4, where
        // plain names would clash and gtest requires unique ones.
        return std::string(info.param.state) + (info.param.paused ? "Paused" : "") + std::to_string(info.index);
    });

// Three clips over the same targets: a bool switches idle and run, a trigger reaches hurt
// from any state, another trigger leaves it. No exit times, so a fresh animator put in the
// same state with the same parameters stays there.
const char* kSwitchController = R"({
  "parameters": [{"name": "run", "type": "bool"}, {"name": "hit", "type": "trigger"}, {"name": "recover", "type": "trigger"}],
  "clips": {
    "Idle": {"length": 1, "loop": true, "tracks": [
      {"path": "Arm", "property": "localPosition", "keys": [{"time": 0, "value": [0, 0]}, {"time": 0.5, "value": [1, 2]}, {"time": 1, "value": [0, 0]}]},
      {"path": "Arm", "property": "localRotation", "keys": [{"time": 0, "value": 0}, {"time": 1, "value": 45}]},
      {"path": "Arm/Hand", "property": "sprite", "keys": [{"time": 0, "sprite": "Test/Sheet:a"}, {"time": 0.5, "sprite": "Test/Sheet:b"}]}]},
    "Run": {"length": 0.6, "loop": true, "tracks": [
      {"path": "Arm/Hand", "property": "sprite", "keys": [{"time": 0, "sprite": "Test/Sheet:b"}, {"time": 0.3, "sprite": "Test/Sheet:a"}]},
      {"path": "Arm", "property": "localRotation", "keys": [{"time": 0, "value": -20}, {"time": 0.3, "value": 20}, {"time": 0.6, "value": -20}]},
      {"path": "Arm", "property": "localPosition", "keys": [{"time": 0, "value": [5, 0]}, {"time": 0.6, "value": [-5, 1]}]}]},
    "Hurt": {"length": 0.4, "loop": false, "tracks": [
      {"path": "Arm", "property": "localPosition", "keys": [{"time": 0, "value": [0, 9]}, {"time": 0.4, "value": [3, 3]}]},
      {"path": "Arm", "property": "localRotation", "keys": [{"time": 0, "value": 90}]},
      {"path": "Arm/Hand", "property": "sprite", "keys": [{"time": 0, "sprite": "Test/Sheet:a"}]}]}
  },
  "layers": [{"default": "Idle",
    "states": [{"name": "Idle", "clip": "Idle"}, {"name": "Run", "clip": "Run"}, {"name": "Hurt", "clip": "Hurt"}],
    "transitions": [
      {"from": "Any State", "to": "Hurt", "conditions": [{"parameter": "hit", "mode": "trigger"}]},
      {"from": "Idle", "to": "Run", "conditions": [{"parameter": "run", "mode": "true"}]},
      {"from": "Run", "to": "Idle", "conditions": [{"parameter": "run", "mode": "false"}]},
      {"from": "Hurt", "to": "Idle", "conditions": [{"parameter": "recover", "mode": "trigger"}]}]}]
})";

// An animator that went through state changes, time jumps and destructions around it shows
// the pose a fresh animator shows in the same state at the same time.
TEST_F(AnimFixture, PoseAfterStateChangesAndJumpsIsAFreshAnimatorsPose) {
    // Takes one long-lived animator through the whole list and, after each step, builds a new one,
    // puts it in the same state at the same time and compares. Anything the old one carries over
    // wrongly from an earlier clip, loop or target shows up as a difference.
    Use(kSwitchController);
    GameObject* bystander = scene->CreateObject("Bystander");
    struct Step {
        const char* label;
        std::function<void()> act;
        float seconds;
    };
    // An added-up value and not a wrapped one: idle reaches 1.1 and hurt 0.5, beyond their clip
    // lengths, and the fresh animator has to loop or hold from there by itself.
    float inState = 0; // seconds in the current state, added up as the animator does
    // Run is first reached by its bool, with time 0 whatever the step's length, and later by Play,
    // where the step's 0.1 s does count. The negative step takes run back from 0.65 to 0.35,
    // across the loop point at 0.6. The zero step evaluates hurt again at an unchanged time.
    // Destroying first an unrelated object and then the hand checks that the remaining targets
    // stay correct.
    const std::vector<Step> steps = {
        {"idle", [] {}, 0.3f},
        {"idle on", [] {}, 0.3f},
        {"idle round the loop", [] {}, 0.5f},
        {"to run", [&] { anim->SetBool("run", true); }, 0.2f},
        {"run", [] {}, 0.25f},
        {"run round the loop", [] {}, 0.4f},
        {"run backwards", [] {}, -0.3f},
        {"hit", [&] { anim->SetTrigger("hit"); }, 0.1f},
        {"hurt", [] {}, 0.2f},
        {"hurt held past its end", [] {}, 0.3f},
        {"hurt, no time", [] {}, 0},
        {"played run", [&] { anim->Play("Run"); inState = 0; }, 0.1f},
        {"something else destroyed", [&] { scene->DestroyImmediate(*bystander); }, 0.2f},
        {"back to idle", [&] { anim->SetBool("run", false); }, 0.15f},
        {"idle again", [] {}, 0.45f},
        {"the hand destroyed", [&] { scene->DestroyImmediate(hand->gameObject()); hand = nullptr; }, 0.1f},
        {"idle without a hand", [] {}, 0.3f},
        {"hit without a hand", [&] { anim->SetTrigger("hit"); }, 0.05f},
        {"hurt without a hand", [] {}, 0.1f},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.label);
        step.act();
        // Read after act, so a Play inside it does not look like a transition below. That step
        // resets inState itself and then adds its seconds.
        const std::string before = anim->CurrentStateName();
        anim->Evaluate(step.seconds);
        // A transition leaves the new state at time 0, and the seconds of that step are not
        // carried over.
        inState = anim->CurrentStateName() == before ? inState + step.seconds * 1.0f * 1.0f : 0;

        GameObject* other = scene->CreateObject("Other");
        Transform* otherArm = &scene->CreateObject("Arm", &other->transform())->transform();
        SpriteRenderer* otherHand = scene->CreateObject("Hand", otherArm)->AddComponent<SpriteRenderer>();
        Animator* fresh = other->AddComponent<Animator>();
        fresh->SetController(anim->controller());
        fresh->Play(anim->CurrentStateName());
        // Needed so that the fresh animator stays put: in Run with the bool at its default of
        // false it would leave for Idle during the Evaluate. Triggers need no copying, as the
        // transition has already spent them.
        fresh->SetBool("run", anim->GetBool("run"));
        fresh->Evaluate(inState);
        // Fatal, because poses from different states could not be compared in a useful way.
        ASSERT_EQ(fresh->CurrentStateName(), anim->CurrentStateName());
        ExpectNear(arm->localPosition(), otherArm->localPosition());
        EXPECT_NEAR(arm->localRotation().ZAngle(), otherArm->localRotation().ZAngle(), 1e-3f);
        // Null once its step has destroyed it. From then on the arm alone is compared, and the
        // sprite track has no target.
        if (hand) {
            EXPECT_EQ(hand->sprite, otherHand->sprite);
        }
        // Removed before the next step, so each round also destroys objects around the animator
        // under test.
        scene->DestroyImmediate(*other);
    }
    EXPECT_EQ(anim->CurrentStateName(), "Hurt");
}

// Tracks of different kinds on one target, interleaved in the clip: each property ends at
// its own track's value, and of two tracks on one property the later one wins, whatever
// order the kinds are evaluated in.
TEST_F(AnimFixture, TracksOnOneTargetEndAsTheClipOrdersThem) {
    // Position, rotation, sprite and colour each have two tracks, and the later one has a single
    // constant key, so their results do not depend on time. Scale has one moving track placed
    // between them, which shows that it still advances.
    Use(R"({"clips": {"Mix": {"length": 1, "tracks": [
              {"path": "Arm", "property": "localPosition", "keys": [{"time": 0, "value": [1, 0]}, {"time": 1, "value": [3, 0]}]},
              {"path": "Arm/Hand", "property": "sprite", "keys": [{"time": 0, "sprite": "Test/Sheet:a"}]},
              {"path": "Arm", "property": "localRotation", "keys": [{"time": 0, "value": 10}, {"time": 1, "value": 30}]},
              {"path": "Arm/Hand", "property": "color", "keys": [{"time": 0, "value": [1, 0, 0]}, {"time": 1, "value": [0, 1, 0]}]},
              {"path": "Arm", "property": "localPosition", "keys": [{"time": 0, "value": [0, 5]}]},
              {"path": "Arm", "property": "localScale", "keys": [{"time": 0, "value": [2, 2]}, {"time": 1, "value": [4, 2]}]},
              {"path": "Arm/Hand", "property": "sprite", "keys": [{"time": 0, "sprite": "Test/Sheet:b"}]},
              {"path": "Arm", "property": "localRotation", "keys": [{"time": 0, "value": -40}]},
              {"path": "Arm/Hand", "property": "color", "keys": [{"time": 0, "value": [0, 0, 1, 0.5]}]}]}},
            "layers": [{"states": [{"name": "Mix", "clip": "Mix"}]}]})");
    const auto b = Resources::LoadSprite("Test/Sheet:b");
    // The last colour track has four numbers, so it must replace this alpha with 0.5.
    hand->color.a = 0.25f;
    for (float seconds : {0.25f, 0.25f, 0.0f, 0.1f}) {
        anim->Evaluate(seconds);
        // Exact comparisons: the later track replaces the earlier one and is not blended with it.
        EXPECT_EQ(arm->localPosition(), (Vector3{0, 5, 0}));
        EXPECT_EQ(arm->localRotation(), Quaternion::AboutZ(-40).Normalized());
        EXPECT_EQ(hand->sprite, b);
        EXPECT_EQ(hand->color, (Color{0, 0, 1, 0.5f}));
    }
    // The steps add up to 0.6 s, so x is 2 + 2 x 0.6 = 3.2.
    ExpectNear(arm->localScale(), {2 + 2 * 0.6f, 2, 1});
}

TEST_F(AnimFixture, KeptParametersActAsTheirNamesAcrossControllers) {
    // Made before any controller is set, so they cannot depend on one controller's parameter
    // order.
    const AnimParam speedX("speedX"), grounded("grounded"), ghost("ghost");
    // Here speedX is the second parameter; in the next controller it is the first and grounded the
    // third. A position remembered from this one would read the wrong parameter there.
    Use(R"({"parameters": [{"name": "grounded", "type": "bool"}, {"name": "speedX", "type": "float", "default": 0.5}],
            "layers": [{"states": [{"name": "A"}]}]})");
    EXPECT_FLOAT_EQ(anim->GetFloat(speedX), 0.5f);
    anim->SetFloat(speedX, 2);
    anim->SetBool(grounded, true);
    // Writes through the object and reads by name, and the reverse below, must meet in the same
    // value.
    EXPECT_FLOAT_EQ(anim->GetFloat("speedX"), 2);
    EXPECT_TRUE(anim->GetBool("grounded"));
    anim->SetBool("grounded", false);
    EXPECT_FALSE(anim->GetBool(grounded));

    // Another controller with the parameters in another order: the kept ones find theirs.
    Use(R"({"parameters": [{"name": "speedX", "type": "float"}, {"name": "extra", "type": "int"},
                           {"name": "grounded", "type": "bool", "default": true}],
            "layers": [{"states": [{"name": "A"}]}]})");
    // True comes from the new controller's default, since the old value was last set to false.
    // Values are not carried across controllers.
    EXPECT_TRUE(anim->GetBool(grounded));
    anim->SetFloat(speedX, 4);
    EXPECT_FLOAT_EQ(anim->GetFloat("speedX"), 4);
    EXPECT_EQ(anim->GetInteger("extra"), 0);

    // Missing or of another kind: ignored, one line per name as by name.
    Log::StartCapture();
    anim->SetBool(ghost, true);
    anim->SetBool(ghost, true);
    EXPECT_FALSE(anim->GetBool(ghost));
    // speedX exists but is a float, so the write is dropped, its value stays 4 and the message
    // says what kind it is.
    anim->SetBool(speedX, true);
    EXPECT_FLOAT_EQ(anim->GetFloat(speedX), 4);
    const auto lines = Log::StopCapture();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("\"ghost\""), std::string::npos);
    EXPECT_NE(lines[1].find("\"speedX\" is a float"), std::string::npos);

    // Without a controller, writes are ignored and reads give 0, not the last value of 4. The log
    // is captured here to keep it out of the test output, and its lines are not checked.
    anim->SetController(nullptr); // inert
    Log::StartCapture();
    anim->SetFloat(speedX, 1);
    EXPECT_FLOAT_EQ(anim->GetFloat(speedX), 0);
    Log::StopCapture();
}

// ---- Controller files ----

struct BadController {
    const char* label;
    const char* json;
    // Text the error must contain, usually the offending name, so that the author of the file can
    // find the spot.
    const char* mentions;
};

class AnimControllerErrors : public ::testing::TestWithParam<BadController> {};

// Parse reports failure by returning null and filling in error. The message has to carry the file
// label it was given as well as the detail of the row.
TEST_P(AnimControllerErrors, NameTheProblem) {
    std::string error;
    EXPECT_EQ(AnimatorController::Parse(GetParam().json, "bad.json", error), nullptr) << GetParam().label;
    EXPECT_NE(error.find("bad.json"), std::string::npos) << error;
    EXPECT_NE(error.find(GetParam().mentions), std::string::npos) << error;
}

// Each row is meant to fail for one reason, so the rest of its JSON has to stay valid. The unknown
// target, for example, has an exit time; without one it would also break the rule against
// transitions that are always true. When adding a row, choose a mention that no other error would
// contain.
INSTANTIATE_TEST_SUITE_P(
    AnimFiles, AnimControllerErrors,
    ::testing::Values(
        BadController{"not json", "{nope", "JSON"},
        BadController{"no layers", R"({"parameters": []})", "layers"},
        BadController{"bad kind", R"({"parameters": [{"name": "x", "type": "double"}], "layers": [{"states": [{"name": "A"}]}]})", "double"},
        BadController{"unknown clip", R"({"layers": [{"states": [{"name": "A", "clip": "Nope"}]}]})", "Nope"},
        BadController{"unknown parameter", R"({"layers": [{"states": [{"name": "A"}, {"name": "B"}],
            "transitions": [{"from": "A", "to": "B", "conditions": [{"parameter": "ghost", "mode": "true"}]}]}]})", "ghost"},
        BadController{"mode of another kind", R"({"parameters": [{"name": "f", "type": "float"}],
            "layers": [{"states": [{"name": "A"}, {"name": "B"}],
            "transitions": [{"from": "A", "to": "B", "conditions": [{"parameter": "f", "mode": "true"}]}]}]})", "mode"},
        BadController{"unknown target state", R"({"layers": [{"states": [{"name": "A"}],
            "transitions": [{"from": "A", "to": "Z", "exitTime": 1}]}]})", "\"Z\""},
        BadController{"always-true transition", R"({"layers": [{"states": [{"name": "A"}, {"name": "B"}],
            "transitions": [{"from": "A", "to": "B"}]}]})", "conditions"},
        BadController{"duplicate state", R"({"layers": [{"states": [{"name": "A"}, {"name": "A"}]}]})", "duplicate"},
        BadController{"wrong value size", R"({"clips": {"C": {"tracks": [{"path": "a", "property": "localPosition",
            "keys": [{"time": 0, "value": [1]}]}]}}, "layers": [{"states": [{"name": "A", "clip": "C"}]}]})", "value"},
        BadController{"missing sprite", R"({"clips": {"C": {"tracks": [{"path": "a", "property": "sprite",
            "keys": [{"time": 0, "sprite": "No/Such:sheet"}]}]}}, "layers": [{"states": [{"name": "A", "clip": "C"}]}]})", "No/Such"},
        BadController{"unknown property", R"({"clips": {"C": {"tracks": [{"path": "a", "property": "alpha",
            "keys": [{"time": 0, "value": 1}]}]}}, "layers": [{"states": [{"name": "A", "clip": "C"}]}]})", "alpha"}),
    [](const ::testing::TestParamInfo<BadController>& info) {
        std::string n = info.param.label;
        std::replace_if(n.begin(), n.end(), [](char ch) { return !std::isalnum(static_cast<unsigned char>(ch)); }, '_');
        return n;
    });

// Load takes a bare name and adds ".json" itself. A name with a path in it is refused by its form,
// with its own message, while NoSuchController passes that check and fails on the file, which the
// error names with its extension.
TEST(AnimControllerFiles, LoadTakesOnlyPlainNames) {
    std::string error;
    for (const char* name : {"../scenes/Nivel_1", "/etc/passwd", "a/b", ""}) {
        EXPECT_EQ(AnimatorController::Load(name, error), nullptr) << name;
        EXPECT_NE(error.find("plain file name"), std::string::npos) << error;
    }
    EXPECT_EQ(AnimatorController::Load("NoSuchController", error), nullptr);
    EXPECT_NE(error.find("NoSuchController.json"), std::string::npos) << error;
}

TEST(AnimControllerFiles, DefaultsAndKindsOfParameters) {
    std::string error;
    auto ctl = AnimatorController::Parse(R"({"parameters": [{"name": "b", "type": "bool", "default": true},
                                                            {"name": "i", "type": "int", "default": 2.6},
                                                            {"name": "f", "type": "float", "default": 0.25}],
                                            "layers": [{"states": [{"name": "A"}]}]})",
                                         "p.json", error);
    ASSERT_TRUE(ctl) << error;
    Engine engine;
    Scene& scene = engine.scenes().NewEmptyScene();
    auto* a = scene.CreateObject("o")->AddComponent<Animator>();
    a->SetController(ctl);
    EXPECT_TRUE(a->GetBool("b"));
    // An int default is rounded to the nearest whole number: 2.6 gives 3, where truncation would
    // give 2.
    EXPECT_EQ(a->GetInteger("i"), 3);
    EXPECT_FLOAT_EQ(a->GetFloat("f"), 0.25f);
    a->SetFloat("f", 9);
    // Setting the very same controller again is enough to discard the 9 written above, so
    // parameter values belong to the animator and not to the shared controller.
    a->SetController(ctl); // a new controller starts from the defaults again
    EXPECT_FLOAT_EQ(a->GetFloat("f"), 0.25f);
}

} // namespace
