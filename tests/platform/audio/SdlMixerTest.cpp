/*
 * Opens an SdlMixer on SDL's dummy driver and follows its count of active voices while two voices
 * play a small generated WAV file and are stopped. It then starts a clip whose file doesn't exist,
 * twice, and counts the log lines.
 */
#include <unistd.h>
#include "platform/Log.hpp"
#include "platform/audio/SdlMixer.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>

using namespace lb;

namespace {

// A quarter second of 16-bit mono silence at 22050 Hz.
void WriteWav(const std::filesystem::path& p) {
    // Integer division gives 5512 frames and 11024 bytes, a hair under a quarter second.
    const std::uint32_t rate = 22050, frames = rate / 4, bytes = frames * 2;
    std::ofstream f(p, std::ios::binary);
    auto u32 = [&](std::uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
    // The 36 counts what follows the size field besides the samples: 4 for "WAVE", 24 for the
    // format chunk and 8 for the data chunk's head.
    f.write("RIFF", 4), u32(36 + bytes), f.write("WAVE", 4);
    f.write("fmt ", 4), u32(16), u16(1), u16(1), u32(rate), u32(rate * 2), u16(2), u16(16);
    f.write("data", 4), u32(bytes);
    for (std::uint32_t i = 0; i < frames; ++i) u16(0);
}

// Runs the real SDL2_mixer path on the dummy driver: no sound, but real channels.
TEST(AudioSdlMixer, VoicesTakeAndGiveBackChannels) {
    // Must come before Open, which picks the driver. The final 0 keeps a driver already chosen in
    // the environment.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    std::string error;
    auto mixer = SdlMixer::Open(error);
    if (!mixer) GTEST_SKIP() << error;

    const auto path = std::filesystem::temp_directory_path() / ("lb-sdlmixer-" + std::to_string(::getpid()) + ".wav");
    WriteWav(path);
    AudioClip clip;
    clip.name = "beep";
    clip.path = path.string();

    // Voice 1 loops, so it can't run out by itself and disturb the counts.
    mixer->Start(1, clip, 0.5f, true);
    mixer->Start(2, clip, 1.0f, false);
    EXPECT_EQ(mixer->activeVoices(), 2);
    mixer->Pause(1);
    mixer->Resume(1);
    mixer->SetVolume(1, 0);
    mixer->Stop(1);
    EXPECT_EQ(mixer->activeVoices(), 1);
    mixer->Stop(1); // twice: harmless
    mixer->Stop(2);
    EXPECT_EQ(mixer->activeVoices(), 0);

    AudioClip missing;
    missing.path = "/no/such/sound.wav";
    Log::StartCapture();
    mixer->Start(3, missing, 1, false);
    mixer->Start(4, missing, 1, false); // the failure is remembered, not retried and relogged
    const auto lines = Log::StopCapture();
    EXPECT_EQ(mixer->activeVoices(), 0);
    EXPECT_EQ(lines.size(), 1u);
    std::filesystem::remove(path);
}

} // namespace
