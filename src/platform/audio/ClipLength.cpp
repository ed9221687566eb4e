#include "platform/audio/ClipLength.hpp"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace lb {
namespace {

std::uint32_t U16(const unsigned char* p) { return p[0] | (p[1] << 8); }
std::uint32_t U32(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint64_t U64(const unsigned char* p) { return U32(p) | (static_cast<std::uint64_t>(U32(p + 4)) << 32); }

float WavLength(const unsigned char* d, std::size_t n) {
    std::uint32_t byteRate = 0;
    std::size_t pos = 12;
    while (pos + 8 <= n) {
        const unsigned char* c = d + pos;
        const std::size_t size = U32(c + 4);
        const std::size_t body = pos + 8;
        if (std::memcmp(c, "fmt ", 4) == 0 && body + 16 <= n) {
            byteRate = U32(d + body + 8);
        } else if (std::memcmp(c, "data", 4) == 0) {
            if (byteRate == 0) return 0;
            // A file cut short (or one whose size field says "unknown") holds only what is there.
            const std::size_t have = n - body;
            return static_cast<float>(static_cast<double>(size < have ? size : have) / byteRate);
        }
        if (size > n) return 0;
        pos = body + size + (size & 1); // chunks are padded to even sizes
    }
    return 0;
}

float OggLength(const unsigned char* d, std::size_t n) {
    // The first page carries the codec's identification header.
    if (n < 28) return 0;
    const std::size_t segments = d[26];
    const std::size_t packet = 27 + segments;
    if (packet + 19 > n) return 0;
    double rate = 0;
    std::uint64_t preSkip = 0;
    if (std::memcmp(d + packet, "\x01vorbis", 7) == 0 && packet + 16 <= n) {
        rate = U32(d + packet + 12);
    } else if (std::memcmp(d + packet, "OpusHead", 8) == 0) {
        rate = 48000; // Opus granule positions always count 48 kHz samples
        preSkip = U16(d + packet + 10);
    }
    if (rate <= 0) return 0;
    // The last page's granule position is the total sample count.
    for (std::size_t i = n - 14 + 1; i-- > 0;) {
        if (std::memcmp(d + i, "OggS", 4) != 0) continue;
        const std::uint64_t granule = U64(d + i + 6);
        if (granule == ~std::uint64_t{0}) continue; // a page where no packet ends
        return granule > preSkip ? static_cast<float>((granule - preSkip) / rate) : 0.0f;
    }
    return 0;
}

} // namespace

float MeasureClipLength(const unsigned char* data, std::size_t size) {
    if (!data || size < 12) return 0;
    if (std::memcmp(data, "RIFF", 4) == 0 && std::memcmp(data + 8, "WAVE", 4) == 0) return WavLength(data, size);
    if (std::memcmp(data, "OggS", 4) == 0) return OggLength(data, size);
    return 0;
}

float MeasureClipLength(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return 0;
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return MeasureClipLength(bytes.data(), bytes.size());
}

} // namespace lb
