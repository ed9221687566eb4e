/*
 * Checks, counts and searches UTF-8 text in place. Validation and the control-character search
 * step through it with one strict decoder, which returns 0 for malformed bytes; counting looks at
 * single bytes and gives a true character count only for valid text.
 */
#include "persistence/Utf8.hpp"

#include <cstdint>

namespace lb::utf8 {
namespace {

// Decodes the code point at s[i]; returns its byte length, or 0 when the bytes there are
// not well-formed UTF-8.
std::size_t Decode(std::string_view s, std::size_t i, std::uint32_t& cp) {
    const auto b = [&](std::size_t k) { return static_cast<std::uint8_t>(s[i + k]); };
    const std::size_t left = s.size() - i;
    const std::uint8_t c = b(0);
    if (c < 0x80) {
        cp = c;
        return 1;
    }
    std::size_t len = 0;
    std::uint32_t min = 0;
    // C0 and C1 could only begin overlong forms, and F5 upwards would exceed 0x10FFFF.
    if (c >= 0xC2 && c <= 0xDF) {
        len = 2;
        cp = c & 0x1Fu;
        min = 0x80;
    } else if (c >= 0xE0 && c <= 0xEF) {
        len = 3;
        cp = c & 0x0Fu;
        min = 0x800;
    } else if (c >= 0xF0 && c <= 0xF4) {
        len = 4;
        cp = c & 0x07u;
        min = 0x10000;
    } else {
        return 0;
    }
    // Must precede the loop, since b() does not check bounds.
    if (left < len) return 0;
    for (std::size_t k = 1; k < len; ++k) {
        if ((b(k) & 0xC0u) != 0x80u) return 0;
        cp = (cp << 6) | (b(k) & 0x3Fu);
    }
    // Refuses overlong forms (E0 80 80 decodes to 0, below 0x800) and surrogates.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return len;
}

} // namespace

bool IsValid(std::string_view s) {
    std::uint32_t cp = 0;
    for (std::size_t i = 0; i < s.size();) {
        const std::size_t n = Decode(s, i, cp);
        if (n == 0) return false;
        i += n;
    }
    return true;
}

std::size_t CodePointCount(std::string_view s) {
    std::size_t count = 0;
    // Skips continuation bytes: "ñ" is C3 B1 and counts once.
    for (char ch : s)
        if ((static_cast<std::uint8_t>(ch) & 0xC0u) != 0x80u) ++count;
    return count;
}

bool HasControlCharacter(std::string_view s) {
    std::uint32_t cp = 0;
    for (std::size_t i = 0; i < s.size();) {
        const std::size_t n = Decode(s, i, cp);
        if (n == 0) {
            // Steps over one malformed byte and tries again from the next.
            ++i;
            continue;
        }
        if (cp < 0x20 || (cp >= 0x7F && cp <= 0x9F)) return true;
        i += n;
    }
    return false;
}

} // namespace lb::utf8
