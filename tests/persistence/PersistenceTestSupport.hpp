/*
 * Fixture bytes and expected.txt rows give tests their reference data, and Shown turns a record
 * into the text form those rows use. TempDir gives a test its own directory and deletes it when
 * the test object goes away. StreamBuilder appends raw pieces to one buffer in call order, so a
 * test must chain the calls in the order the records should appear.
 */
#pragma once
// Helpers shared by the profile tests: a scratch directory, the interop fixtures (profile
// files written by the game's original runtime) and a byte builder for hand-made streams.
#include "persistence/ProfileRecord.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace lb::testing {

using Bytes = std::vector<std::uint8_t>;

inline std::filesystem::path FixtureDir() {
    return std::filesystem::path(LASTBAR_SOURCE_DIR) / "tests" / "fixtures" / "profiles";
}

inline Bytes ReadBytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    // A failed open marks the test failed but does not stop it; the caller then goes on with an
    // empty vector.
    EXPECT_TRUE(in) << "cannot read " << p;
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

inline void WriteBytes(const std::filesystem::path& p, const Bytes& b) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
    // The assertion leaves only this helper, so the calling test carries on after a failure.
    ASSERT_TRUE(out) << "cannot write " << p;
}

inline Bytes Fixture(const std::string& name) { return ReadBytes(FixtureDir() / name); }

// One line of expected.txt: file, size in bytes, what `show` prints for it.
struct ExpectedRow {
    std::string file;
    std::size_t size = 0;
    std::string shown;
};

inline std::vector<ExpectedRow> ExpectedRows() {
    std::ifstream in(FixtureDir() / "expected.txt");
    EXPECT_TRUE(in);
    std::vector<ExpectedRow> rows;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream cols(line);
        ExpectedRow r;
        std::string size;
        std::getline(cols, r.file, '\t');
        std::getline(cols, size, '\t');
        // With no delimiter given, the last column takes the rest of the line, including its bars
        // and commas.
        std::getline(cols, r.shown);
        r.size = std::stoul(size);
        rows.push_back(r);
    }
    return rows;
}

// The `show` form: Name|Level|Score|Items|Enemies|a,b,c
inline std::string Shown(const ProfileRecord& p) {
    std::string s = p.name + "|" + std::to_string(p.level) + "|" + std::to_string(p.score) + "|" +
                    std::to_string(p.items) + "|" + std::to_string(p.enemies) + "|";
    // A record without completed items ends in a bare bar, as in "Ana|1|0|0|0|".
    for (std::size_t i = 0; i < p.itemsCompleted.size(); ++i)
        s += (i ? "," : "") + std::to_string(p.itemsCompleted[i]);
    return s;
}

class TempDir {
public:
    TempDir() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "lastbar-persist-XXXXXX").string();
        // mkdtemp replaces the X characters in place, so it needs a writable buffer, and the final
        // name is known only after the call.
        if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
        path_ = tmpl;
    }
    ~TempDir() {
        std::error_code ec;
        // The error_code overload keeps a failed cleanup from throwing out of the destructor.
        std::filesystem::remove_all(path_, ec);
    }
    // A copy would delete the directory while the other object still used it.
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::string str() const { return path_.string(); }

private:
    std::filesystem::path path_;
};

// Little-endian pieces of a hand-made stream.
struct StreamBuilder {
    Bytes bytes;
    StreamBuilder& Byte(std::uint8_t b) {
        bytes.push_back(b);
        return *this;
    }
    StreamBuilder& Int32(std::int32_t v) {
        const auto u = static_cast<std::uint32_t>(v);
        // Shifting the unsigned value gives the lowest byte first: 258 becomes 02 01 00 00, and -1
        // becomes four FF bytes.
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(u >> (8 * i)));
        return *this;
    }
    StreamBuilder& String(std::string_view s) {
        auto n = static_cast<std::uint32_t>(s.size());
        // The length goes out seven bits at a time, lowest first, with the high bit set while more
        // follow: 300 becomes AC 02. Lengths below 128 take one byte.
        while (n >= 0x80) {
            bytes.push_back(static_cast<std::uint8_t>(n | 0x80));
            n >>= 7;
        }
        bytes.push_back(static_cast<std::uint8_t>(n));
        bytes.insert(bytes.end(), s.begin(), s.end());
        return *this;
    }
    StreamBuilder& Raw(const Bytes& b) {
        bytes.insert(bytes.end(), b.begin(), b.end());
        return *this;
    }
    StreamBuilder& Header(std::int32_t rootId, std::int32_t major = 1) {
        // One type byte and four 32-bit values make 17 bytes.
        return Byte(0x00).Int32(rootId).Int32(-1).Int32(major).Int32(0);
    }
    StreamBuilder& Library(std::int32_t id,
                           std::string_view name = "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null") {
        // With the default 70-byte name the record takes 1 + 4 + 1 + 70 = 76 bytes.
        return Byte(0x0C).Int32(id).String(name);
    }
    StreamBuilder& End() { return Byte(0x0B); }
};

} // namespace lb::testing
