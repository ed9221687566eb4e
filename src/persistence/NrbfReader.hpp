#pragma once
// Reads profiles back from MS-NRBF streams. It accepts what the game's own runtime writes
// for the same record (other object and library ids, bytes after the end record, records
// met before the objects they refer to) and refuses everything else: another class or
// member layout, a missing end record, an id registered twice, a reference to nothing,
// truncation anywhere.
//
// Files come from outside, so the reader never reads past its buffer and caps every
// length it is told: strings, arrays, the number of records and the size of what it
// returns, so a small file can make it neither allocate much nor loop long.
#include "persistence/ProfileRecord.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace lb {

class NrbfReader {
public:
    static constexpr std::size_t kMaxStringBytes = 4096;
    static constexpr std::int32_t kMaxArrayLength = 4096;
    static constexpr std::size_t kMaxRecords = 100000;
    // Names and item entries of every profile returned, in bytes; references may share one
    // array among many profiles, so this is counted after resolving them.
    static constexpr std::size_t kMaxResultBytes = std::size_t{1} << 20;

    // A stream whose root is one profile and which holds no other profile. Nothing when the
    // stream is refused; `why`, when given, then says what was wrong.
    static std::optional<ProfileRecord> ReadProfile(std::span<const std::uint8_t> data, std::string* why = nullptr);
    // A stream whose root is an array of profiles (or a null root).
    static std::optional<ProfileArray> ReadProfileArray(std::span<const std::uint8_t> data,
                                                        std::string* why = nullptr);
};

} // namespace lb
