#pragma once
// Writes profiles as MS-NRBF streams, byte for byte as the game's files have always been
// written, so old and new builds read each other's saves.
#include "persistence/ProfileRecord.hpp"

#include <cstdint>
#include <optional>
#include <vector>

namespace lb {

class NrbfWriter {
public:
    // One profile as the root object: header, library, class, values, the items array, end.
    static std::vector<std::uint8_t> WriteProfile(const ProfileRecord& profile);
    // An array of profiles as the root: a single-dimension class array of references, the
    // first profile with its full class record and the others by class id, runs of null
    // entries folded into one null record, the items arrays last.
    static std::vector<std::uint8_t> WriteProfileArray(const std::vector<std::optional<ProfileRecord>>& entries);
};

} // namespace lb
