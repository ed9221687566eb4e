/*
 * Runs an AudioSource inside a real Engine and checks what it reports after a known number of 0.1
 * s frames. AudioFixture builds the engine, an empty scene and one source with a 0.55 s clip; a
 * test then calls the source, advances time with Frames and reads isPlaying and time.
 * AudioSystemFixture adds an AudioSystem whose mixer only writes each call as a line of text, so
 * the later tests compare the log with the calls they expect. The system acts during a frame, so
 * those tests run at least one frame before they look, except when a scene unloads.
 */
#include "platform/Engine.hpp"
#include "platform/Scene.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/audio/AudioSystem.hpp"
#include "platform/audio/Mixer.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace lb;

namespace {

// The path leads to no real file and the length is set by hand, so the playing time in these tests
// comes from the number given here.
AudioClipRef Clip(const std::string& name, float length) {
    auto c = std::make_shared<AudioClip>();
    c->name = name;
    c->path = "/nowhere/" + name + ".wav";
    c->length = length;
    return c;
}

// Frames of 0.1 s; clip lengths sit between frame times so no test depends on rounding.
struct AudioFixture : ::testing::Test {
    Engine engine;
    Scene* scene = nullptr;
    AudioSource* src = nullptr;
    // 0.55 s ends between the fifth frame (0.5 s) and the sixth (0.6 s).
    AudioClipRef music = Clip("music", 0.55f);

    void SetUp() override {
        // The listener volume is static and outlives each test, so it is put back to full both
        // before and after, whatever a test left behind.
        AudioListener::SetVolume(1);
        scene = &engine.scenes().NewEmptyScene();
        src = scene->CreateObject("LevelManager")->AddComponent<AudioSource>();
        // The clip is set after the component was added, and tests count on a source that is still
        // silent when they begin.
        src->clip = music;
    }
    void TearDown() override { AudioListener::SetVolume(1); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(0.1f);
    }
};

TEST_F(AudioFixture, ANonLoopingClipPlaysForItsLength) {
    EXPECT_FALSE(src->isPlaying());
    src->Play();
    EXPECT_TRUE(src->isPlaying());
    Frames(5); // 0.5 s
    EXPECT_TRUE(src->isPlaying());
    EXPECT_NEAR(src->time(), 0.5f, 1e-4f);
    Frames(1); // 0.6 s
    EXPECT_FALSE(src->isPlaying());
    // A finished clip goes back to time 0; it does not stay at its end.
    EXPECT_FLOAT_EQ(src->time(), 0);
}

// Eight frames pass in all before the first check after the restart. Without a restart the clip
// would have ended at 0.6 s; with it, only 0.4 s have played, and two more frames take it past
// 0.55 s.
TEST_F(AudioFixture, PlayAgainRestartsFromTheBeginning) {
    src->Play();
    Frames(4);
    src->Play();
    Frames(4); // 0.4 s into the restarted clip: still going
    EXPECT_TRUE(src->isPlaying());
    Frames(2);
    EXPECT_FALSE(src->isPlaying());
}

// Thirty frames are 3 s, more than five lengths of the clip. The position must wrap and not just
// grow: 3.0 - 5 * 0.55 leaves 0.25 s.
TEST_F(AudioFixture, ALoopKeepsPlaying) {
    src->loop = true;
    src->Play();
    Frames(30);
    EXPECT_TRUE(src->isPlaying());
    EXPECT_LT(src->time(), music->length);
}

// The part of a frame left after the delay counts as playing time. The clip starts in the fourth
// frame with 0.4 - 0.32 = 0.08 s already played, so at 0.9 s it is 0.58 s in and over. If that
// rest were dropped, it would be only 0.5 s in and the last check would fail.
TEST_F(AudioFixture, PlayDelayedStartsAfterTheDelay) {
    src->PlayDelayed(0.32f);
    Frames(3);
    EXPECT_FALSE(src->isPlaying());
    Frames(1); // 0.4 s
    EXPECT_TRUE(src->isPlaying());
    Frames(4); // 0.8 s: 0.48 s in
    EXPECT_TRUE(src->isPlaying());
    Frames(1);
    EXPECT_FALSE(src->isPlaying());
}

TEST_F(AudioFixture, PlayOneShotSoundsOverTheClipWithoutStoppingIt) {
    src->loop = true;
    src->Play();
    Frames(2);
    // The one-shot ends within the next three frames, while the music reaches 0.5 s, still short
    // of its first wrap at 0.55 s.
    src->PlayOneShot(Clip("hit", 0.15f), 0.5f);
    Frames(3);
    EXPECT_TRUE(src->isPlaying());
    EXPECT_NEAR(src->time(), 0.5f, 1e-4f); // the music went on

    // A one-shot alone keeps the source playing for its own length.
    src->Stop();
    // With looping off and the clip stopped, only the 0.25 s one-shot can keep isPlaying true:
    // still at 0.2 s, no longer at 0.3 s.
    src->loop = false;
    src->PlayOneShot(Clip("long", 0.25f));
    EXPECT_TRUE(src->isPlaying());
    Frames(2);
    EXPECT_TRUE(src->isPlaying());
    Frames(1);
    EXPECT_FALSE(src->isPlaying());
    src->PlayOneShot(nullptr); // no clip: nothing happens
    EXPECT_FALSE(src->isPlaying());
}

// The one-shot lasts 5 s, so only Stop can have ended it. The cancelled delay of 0.2 s would have
// run out within the three frames that follow.
TEST_F(AudioFixture, StopSilencesClipOneShotsAndPendingDelays) {
    src->Play();
    src->PlayOneShot(Clip("hit", 5));
    src->Stop();
    EXPECT_FALSE(src->isPlaying());
    src->PlayDelayed(0.2f);
    src->Stop();
    Frames(3);
    EXPECT_FALSE(src->isPlaying());
}

// Fifty frozen frames are 5 s of real time, far more than the clip or the one-shot needs, yet the
// position stays at 0.2 s. Once the scale is back to 1, three frames reach 0.5 s and the fourth
// passes the end.
TEST_F(AudioFixture, TimeScaleZeroFreezesPlaybackAndDelays) {
    src->Play();
    src->PlayOneShot(Clip("hit", 0.25f));
    Frames(2);
    engine.time().SetTimeScale(0);
    Frames(50);
    EXPECT_TRUE(src->isPlaying());
    EXPECT_NEAR(src->time(), 0.2f, 1e-4f);
    engine.time().SetTimeScale(1);
    Frames(3); // 0.5 s of clip
    EXPECT_TRUE(src->isPlaying());
    Frames(1);
    EXPECT_FALSE(src->isPlaying());

    src->PlayDelayed(0.15f);
    engine.time().SetTimeScale(0);
    Frames(10);
    EXPECT_FALSE(src->isPlaying()); // the delay waits in game time too
    engine.time().SetTimeScale(1);
    Frames(2);
    EXPECT_TRUE(src->isPlaying());
}

TEST_F(AudioFixture, PauseHoldsThePlaceAndUnPauseResumes) {
    src->Play();
    Frames(2);
    src->Pause();
    EXPECT_FALSE(src->isPlaying());
    EXPECT_TRUE(src->isPaused());
    Frames(10);
    src->UnPause();
    EXPECT_TRUE(src->isPlaying());
    EXPECT_NEAR(src->time(), 0.2f, 1e-4f);
    Frames(4);
    EXPECT_FALSE(src->isPlaying());
}

// Play with nothing to sound is allowed and leaves the source silent at once, with no frame run in
// between.
TEST_F(AudioFixture, NoClipOrZeroLengthNeverPlays) {
    src->clip = nullptr;
    src->Play();
    EXPECT_FALSE(src->isPlaying());
    src->clip = Clip("empty", 0);
    src->Play();
    EXPECT_FALSE(src->isPlaying());
}

TEST_F(AudioFixture, PlayOnAwakeStartsWhenTheObjectComesAlive) {
    GameObject* g = scene->CreateObject("Pila");
    // The object is switched off before the component is added, so the clip can be in place by the
    // time the source comes alive.
    g->SetActive(false);
    auto* s = g->AddComponent<AudioSource>();
    s->clip = music;
    EXPECT_FALSE(s->isPlaying());
    g->SetActive(true);
    EXPECT_TRUE(s->isPlaying());
    g->SetActive(false); // a deactivated source falls silent
    EXPECT_FALSE(s->isPlaying());

    auto* quiet = scene->CreateObject("Muelle")->AddComponent<AudioSource>();
    quiet->playOnAwake = false;
    quiet->clip = music;
    // Enabling is also a moment at which playOnAwake acts. Here the clip is set and the flag is
    // off, so switching off and on again must start nothing.
    quiet->SetEnabled(false);
    quiet->SetEnabled(true);
    EXPECT_FALSE(quiet->isPlaying());
}

// Values outside 0..1 are brought to the nearer end and not refused: 3 gives 1 and -1 gives 0.
TEST_F(AudioFixture, ListenerVolumeIsClamped) {
    AudioListener::SetVolume(0);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0);
    AudioListener::SetVolume(3);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 1);
    AudioListener::SetVolume(-1);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0);
}

// ---- The system keeps the mixer in step ----

// Shares its log with the test: the engine (and this mixer) outlives the fixture's members.
struct RecordingMixer final : Mixer {
    std::shared_ptr<std::vector<std::string>> log;
    explicit RecordingMixer(std::shared_ptr<std::vector<std::string>> l) : log(std::move(l)) {}
    bool audible() const override { return false; }
    // Voice ids are left out of the log. Tests see the order and kind of calls, but not which
    // voice a stop or pause was meant for.
    void Start(std::uint64_t, const AudioClip& clip, float volume, bool loop) override {
        log->push_back("start " + clip.name + " " + Volume(volume) + (loop ? " loop" : ""));
    }
    void Stop(std::uint64_t) override { log->push_back("stop"); }
    void SetVolume(std::uint64_t, float v) override { log->push_back("volume " + Volume(v)); }
    void Pause(std::uint64_t) override { log->push_back("pause"); }
    void Resume(std::uint64_t) override { log->push_back("resume"); }
    // Writes the volume as a whole percentage. Adding a half before the cast rounds to the nearest
    // number, so a product that falls just under 80 in float still prints as 80.
    static std::string Volume(float v) { return std::to_string(static_cast<int>(v * 100 + 0.5f)); }
};

struct AudioSystemFixture : AudioFixture {
    std::shared_ptr<std::vector<std::string>> log = std::make_shared<std::vector<std::string>>();
    void SetUp() override {
        AudioFixture::SetUp();
        engine.AddSystem(std::make_unique<AudioSystem>(std::make_unique<RecordingMixer>(log)));
    }
    // Empties the log as it returns it, so each check covers only the calls made since the one
    // before.
    std::vector<std::string> Take() { return std::exchange(*log, {}); }
};

using Lines = std::vector<std::string>;

TEST_F(AudioSystemFixture, StartsAndStopsVoicesWithTheClip) {
    src->volume = 0.8f;
    src->Play();
    Frames(1);
    EXPECT_EQ(Take(), (Lines{"start music 80"}));
    Frames(4);
    EXPECT_EQ(Take(), Lines{});
    Frames(1); // the clip ended
    EXPECT_EQ(Take(), (Lines{"stop"}));

    src->Play();
    Frames(1);
    src->Play(); // a restart is a new voice
    Frames(1);
    // The new voice starts before the old one is stopped, both in the same frame, which gives two
    // starts in a row and then the stop.
    EXPECT_EQ(Take(), (Lines{"start music 80", "start music 80", "stop"}));
}

// A one-shot's volume is multiplied by the source's: 0.5 * 0.5 = 0.25, logged as 25. The looping
// clip keeps its own voice when the 0.15 s one-shot ends in the second frame.
TEST_F(AudioSystemFixture, OneShotsGetTheirOwnVoiceAtScaledVolume) {
    src->loop = true;
    src->volume = 0.5f;
    src->Play();
    src->PlayOneShot(Clip("hit", 0.15f), 0.5f);
    Frames(1);
    EXPECT_EQ(Take(), (Lines{"start music 50 loop", "start hit 25"}));
    Frames(1);
    EXPECT_EQ(Take(), (Lines{"stop"})); // only the one-shot ended
}

// No voice is made ahead of time: nothing is logged at 0.2 s, and the start comes in the frame
// that reaches 0.3 s.
TEST_F(AudioSystemFixture, DelayedPlayStartsItsVoiceOnlyAfterTheDelay) {
    src->PlayDelayed(0.25f);
    Frames(2);
    EXPECT_EQ(Take(), Lines{});
    Frames(1);
    EXPECT_EQ(Take(), (Lines{"start music 100"}));
}

TEST_F(AudioSystemFixture, PauseByTimeScaleOrSourceAndResume) {
    src->loop = true;
    src->Play();
    Frames(1);
    Take();
    engine.time().SetTimeScale(0);
    // Two frozen frames must log a single pause, since the mixer hears only of changes.
    Frames(2);
    engine.time().SetTimeScale(1);
    Frames(1);
    src->Pause();
    Frames(1);
    src->UnPause();
    Frames(1);
    EXPECT_EQ(Take(), (Lines{"pause", "resume", "pause", "resume"}));
}

TEST_F(AudioSystemFixture, ListenerVolumeAndMuteReachTheMixer) {
    src->loop = true;
    src->Play();
    Frames(1);
    Take();
    AudioListener::SetVolume(0); // the pause menu
    Frames(1);
    AudioListener::SetVolume(1);
    Frames(1);
    src->mute = true;
    Frames(1);
    // Both changes fall in one frame, so the mixer gets just the final value, 30, with no step to
    // 100 in between.
    src->mute = false;
    src->volume = 0.3f;
    Frames(1);
    EXPECT_EQ(Take(), (Lines{"volume 0", "volume 100", "volume 0", "volume 30"}));
}

// Three ways for a source to go away, each of which must end its voice exactly once; a voice left
// behind would loop on with no source to stop it.
TEST_F(AudioSystemFixture, DisabledDestroyedOrUnloadedSourcesFallSilent) {
    src->loop = true;
    src->Play();
    Frames(1);
    Take();
    src->SetEnabled(false);
    Frames(1);
    EXPECT_EQ(Take(), (Lines{"stop"}));

    auto* other = scene->CreateObject("Dron")->AddComponent<AudioSource>();
    other->clip = music;
    other->loop = true;
    other->Play();
    Frames(1);
    Take();
    scene->Destroy(other->gameObject());
    Frames(2);
    EXPECT_EQ(Take(), (Lines{"stop"}));

    src->SetEnabled(true); // playOnAwake starts it again
    Frames(1);
    Take();
    engine.SceneUnloading(*scene);
    // The stop is expected straight from the unloading call, with no frame after it.
    EXPECT_EQ(Take(), (Lines{"stop"}));
}

// InstallAudio returns false when the sound can't be heard, but still adds a system. A second call
// must leave the first one in place, which comparing the pointers proves.
TEST(AudioInstall, HeadlessGetsTheSilentMixerOnce) {
    Engine engine;
    EXPECT_FALSE(InstallAudio(engine, true));
    auto* sys = engine.FindSystem<AudioSystem>();
    ASSERT_NE(sys, nullptr);
    EXPECT_FALSE(sys->mixer().audible());
    InstallAudio(engine, true);
    EXPECT_EQ(engine.FindSystem<AudioSystem>(), sys);
}

} // namespace
