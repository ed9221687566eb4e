/*
 * Helpers that turn case descriptions into test names and compare sampled pixels within a
 * tolerance.
 */
#pragma once
#include "platform/render/RenderFixture.hpp"

#include <cctype>
#include <cstdlib>
#include <string>

namespace lb::test {

// Names table-driven cases after their `what` text ("half turn about y" -> half_turn_about_y).
template <class T> std::string CaseName(const ::testing::TestParamInfo<T>& info) {
    std::string out;
    // The cast is needed because isalnum is undefined for negative char values.
    for (const char* c = info.param.what; *c; ++c) out += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    return out;
}

// At the default tolerance 247 still matches an expected 255, and 246 does not.
inline bool IsColour(Rgb p, int r, int g, int b, int tol = 8) {
    return std::abs(p.r - r) <= tol && std::abs(p.g - g) <= tol && std::abs(p.b - b) <= tol;
}

} // namespace lb::test

// A failure evaluates p again for the message, so pass a stored value.
#define EXPECT_RGB(p, R, G, B)                                                                            \
    EXPECT_TRUE(::lb::test::IsColour((p), R, G, B)) << "got (" << (p).r << ", " << (p).g << ", " << (p).b << ")"
