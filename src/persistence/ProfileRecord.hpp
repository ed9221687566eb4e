#pragma once
// The values one saved profile holds, as plain data: what the save-file format reads and
// writes. Kept free of the engine so the reader can be fuzzed and used by tools on its own.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace lb {

struct ProfileRecord {
    std::string name; // UTF-8
    std::int32_t level = 0;
    std::int32_t score = 0;
    std::int32_t items = 0;
    std::int32_t enemies = 0;
    std::vector<std::int32_t> itemsCompleted;

    bool operator==(const ProfileRecord&) const = default;
};

// An array of profiles as the root of one stream. A null root (the stream describes no
// array at all) is not the same as an empty array, and single entries may be null.
struct ProfileArray {
    bool isNull = false;
    std::vector<std::optional<ProfileRecord>> entries;

    bool operator==(const ProfileArray&) const = default;
};

} // namespace lb
