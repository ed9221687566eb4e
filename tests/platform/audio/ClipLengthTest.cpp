/*
 * Checks the clip lengths that MeasureClipLength works out from WAV and Ogg data. Most tests build
 * a small file image in memory, byte by byte, with Put as the common writer: Wav::Build makes WAV
 * images and Page wraps a packet for Ogg. Measure hands the bytes to the function under test. The
 * last two tests go through the disk, one with a scratch file and one with the shipped sounds
 * loaded through Resources.
 */
#include <unistd.h>
#include "platform/App.hpp"
#include "platform/audio/ClipLength.hpp"
#include "platform/render/Resources.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace lb;

namespace {

using Bytes = std::vector<unsigned char>;

// Appends the low n bytes of v, lowest first, as both WAV and Ogg store numbers. Put(b, 8000, 4)
// adds 40 1f 00 00 in hex.
void Put(Bytes& b, std::uint64_t v, int n) {
    for (int i = 0; i < n; ++i) b.push_back(static_cast<unsigned char>(v >> (8 * i)));
}
// Adds the characters without the closing zero, which the file tags don't have.
void Put(Bytes& b, const char* s) { b.insert(b.end(), s, s + std::char_traits<char>::length(s)); }

// The defaults make 4000 frames at 8000 Hz, which is 0.5 s. The cases below fill the fields by
// position, so their order here matters.
struct Wav {
    std::uint32_t rate = 8000;
    int channels = 1, bits = 8;
    std::uint32_t frames = 4000;
    std::uint32_t declaredFrames = 0; // 0: same as frames
    bool oddChunkFirst = false;       // a padded chunk before "fmt " and "data"
    Bytes Build() const {
        // Bytes for one frame across all channels: 2 channels of 16 bits take 2 * 16 / 8 = 4.
        const std::uint32_t block = static_cast<std::uint32_t>(channels * bits / 8);
        Bytes b;
        Put(b, "RIFF");
        Put(b, 0, 4); // RIFF size: readers must not need it
        Put(b, "WAVE");
        if (oddChunkFirst) {
            Put(b, "LIST");
            // The stored size is 3 and leaves out the pad byte. A reader has to skip 4 bytes to
            // land on "fmt "; skipping 3 would put it one byte off for the rest of the file.
            Put(b, 3, 4);
            Put(b, "abc");
            b.push_back(0); // pad byte
        }
        Put(b, "fmt ");
        Put(b, 16, 4);
        Put(b, 1, 2);
        Put(b, static_cast<std::uint64_t>(channels), 2);
        Put(b, rate, 4);
        Put(b, rate * block, 4);
        Put(b, block, 2);
        Put(b, static_cast<std::uint64_t>(bits), 2);
        Put(b, "data");
        // The size written here may promise more than the bytes added below, as in a file that was
        // cut off.
        Put(b, (declaredFrames ? declaredFrames : frames) * block, 4);
        b.resize(b.size() + frames * block, 0x80);
        return b;
    }
};

float Measure(const Bytes& b) { return MeasureClipLength(b.data(), b.size()); }

struct WavCase {
    const char* label;
    Wav wav;
    float seconds;
};

class AudioWavLength : public ::testing::TestWithParam<WavCase> {};

TEST_P(AudioWavLength, ComesFromTheHeaderAndTheDataPresent) {
    EXPECT_NEAR(Measure(GetParam().wav.Build()), GetParam().seconds, 1e-5f) << GetParam().label;
}

// Expected lengths are frames over rate: 66150 / 44100 = 1.5 and 11025 / 22050 = 0.5. The cut file
// declares 8000 frames, a full second, but holds 2000, and only those count: 0.25 s.
INSTANTIATE_TEST_SUITE_P(AudioHeaders, AudioWavLength,
                         ::testing::Values(WavCase{"mono 8 bit", Wav{}, 0.5f},
                                           WavCase{"stereo 16 bit", Wav{44100, 2, 16, 66150}, 1.5f},
                                           WavCase{"padded chunk first", Wav{22050, 1, 16, 11025, 0, true}, 0.5f},
                                           WavCase{"cut short", Wav{8000, 1, 8, 2000, 8000}, 0.25f}));

// Zero is the answer for whatever can't be measured, from memory or from a path; nothing is
// thrown.
TEST(AudioClipLength, UnknownOrBrokenFilesMeasureZero) {
    EXPECT_EQ(Measure({}), 0);
    Bytes text;
    Put(text, "this is not a sound file at all");
    EXPECT_EQ(Measure(text), 0);
    Bytes noFmt;
    Put(noFmt, "RIFF");
    Put(noFmt, 0, 4);
    Put(noFmt, "WAVE");
    Put(noFmt, "data");
    Put(noFmt, 100, 4);
    // The promised 100 bytes are really there, so the absent format chunk is the only reason to
    // fail.
    noFmt.resize(noFmt.size() + 100);
    EXPECT_EQ(Measure(noFmt), 0);
    Bytes hugeChunk = Wav{}.Build();
    // The size field starts at byte 16, after the 12-byte RIFF head and the 4-byte tag. It now
    // claims 0x7fffffff bytes in an image of 4044, so a reader must compare it with what is left
    // before skipping ahead.
    hugeChunk[16] = 0xff, hugeChunk[17] = 0xff, hugeChunk[18] = 0xff, hugeChunk[19] = 0x7f; // "fmt " size
    EXPECT_EQ(Measure(hugeChunk), 0);
    EXPECT_EQ(MeasureClipLength("/no/such/file.wav"), 0);
}

// An Ogg page with one packet.
Bytes Page(std::uint64_t granule, const Bytes& packet) {
    Bytes b;
    Put(b, "OggS");
    b.push_back(0); // version
    b.push_back(0); // header type
    Put(b, granule, 8);
    Put(b, 1, 4); // serial
    Put(b, 0, 4); // sequence
    Put(b, 0, 4); // checksum (not checked)
    // One segment, followed by its length in a single byte. Packets must therefore stay under 255
    // bytes, since 255 would mean that the packet goes on in another segment.
    b.push_back(1);
    b.push_back(static_cast<unsigned char>(packet.size()));
    b.insert(b.end(), packet.begin(), packet.end());
    return b;
}

TEST(AudioClipLength, OggVorbisAndOpusFromTheLastGranule) {
    Bytes vorbisId;
    Put(vorbisId, "\x01vorbis");
    Put(vorbisId, 0, 4);     // version
    vorbisId.push_back(2);   // channels
    Put(vorbisId, 22050, 4); // rate
    // Fills the identification header up to its full 30 bytes; the fields set above take 16.
    vorbisId.resize(30, 0);
    Bytes ogg = Page(0, vorbisId);
    const Bytes audio(40, 0x55);
    // Two audio pages with growing positions. The first alone would give 1.0 s, so 1.5 s (33075 /
    // 22050) shows that the last one counts.
    for (std::uint64_t g : {22050ull, 33075ull}) {
        const Bytes p = Page(g, audio);
        ogg.insert(ogg.end(), p.begin(), p.end());
    }
    // A final page on which no packet ends carries no granule and must be skipped.
    const Bytes open = Page(~0ull, audio);
    ogg.insert(ogg.end(), open.begin(), open.end());
    EXPECT_NEAR(Measure(ogg), 1.5f, 1e-5f);

    Bytes opusHead;
    Put(opusHead, "OpusHead");
    opusHead.push_back(1);
    opusHead.push_back(2);
    Put(opusHead, 312, 2); // pre-skip
    // Opus positions always count at 48000 Hz, whatever rate the header names. After the pre-skip
    // is taken off, 96000 / 48000 gives 2 s; dividing by 44100 would give about 2.18.
    Put(opusHead, 44100, 4);
    opusHead.resize(19, 0);
    Bytes opus = Page(0, opusHead);
    const Bytes last = Page(96000 + 312, audio);
    opus.insert(opus.end(), last.begin(), last.end());
    EXPECT_NEAR(Measure(opus), 2.0f, 1e-5f);
}

TEST(AudioClipLength, ReadsFiles) {
    const auto path = std::filesystem::temp_directory_path() / ("lb-cliplength-" + std::to_string(::getpid()) + ".wav");
    const Bytes b = Wav{16000, 1, 16, 4000}.Build();
    // The stream is a temporary that closes at the end of this statement, so the whole file is on
    // disk before it is measured.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
    EXPECT_NEAR(MeasureClipLength(path.string()), 0.25f, 1e-5f);
    std::filesystem::remove(path);
}

} // namespace

namespace {

// Every shipped sound must have a length: pick-ups wait for it, the battery warning repeats by it.
TEST(AudioClipLength, EveryShippedSoundHasALength) {
    // Clips cached by earlier tests in this process must not stand in for the files read here.
    Resources::ClearCache();
    const auto dir = std::filesystem::path(App::DefaultAssetDir()) / "resources" / "Sounds";
    if (!std::filesystem::exists(dir)) GTEST_SKIP() << "no sounds yet";
    int n = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
        if (e.path().extension() != ".wav" && e.path().extension() != ".ogg") continue;
        // LoadClip takes a name below the resources directory with no extension, hence the stem.
        const auto clip = Resources::LoadClip("Sounds/" + e.path().stem().string());
        ASSERT_TRUE(clip) << e.path();
        EXPECT_GT(clip->length, 0.01f) << e.path();
        ++n;
    }
    // A directory that exists but holds no sounds fails the test, where the loop alone would pass
    // without checking anything.
    EXPECT_GT(n, 0);
}

} // namespace
