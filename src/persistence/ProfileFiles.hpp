#pragma once
// The profile files of one directory, without the engine: listing, loading, saving and
// deleting them. Used by the AccesoFicheros component and by the profiles tool.
//
// A name becomes DIR/NAME.dat unchanged, so names that could reach outside the directory
// (separators, "..", NUL or other control characters) are refused by every operation.
// Saving goes through a temporary file renamed over the old one, so a crash or a full disk
// mid-way never loses the previous profile.
#include "persistence/ProfileRecord.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace lb {

// Outcome of a save or delete. On failure `error` is a one-line text for the player.
struct [[nodiscard]] ProfileFileResult {
    bool ok = true;
    std::string error;

    explicit operator bool() const { return ok; }
    static ProfileFileResult Failure(std::string text) { return {false, std::move(text)}; }
};

class ProfileFiles {
public:
    static constexpr std::string_view kExtension = ".dat";
    // A profile takes a few hundred bytes; anything far larger is not one.
    static constexpr std::size_t kMaxFileBytes = 64 * 1024;

    explicit ProfileFiles(std::string dir) : dir_(std::move(dir)) {}
    const std::string& dir() const { return dir_; }

    // DIR + "/" + name + ".dat", the name unchanged.
    std::string PathFor(std::string_view name) const;
    // Empty when the name can name a profile file in the directory, else why not.
    static std::string NameProblem(std::string_view name);

    // Clears `out`, then adds, in directory-listing order, the name of every regular
    // "*.dat" file directly in the directory whose name (without ".dat") has between
    // minChars and maxChars characters and matches `pattern` (UTF-8, PCRE2 syntax).
    // Returns false when the pattern does not compile or the directory cannot be listed.
    bool ListNames(int minChars, int maxChars, const std::string& pattern, std::vector<std::string>& out) const;

    // Nothing when the name is refused, the file is missing, unreadable, not a regular
    // file, too large, or not a profile.
    std::optional<ProfileRecord> Load(std::string_view name) const;
    ProfileFileResult Save(const ProfileRecord& profile) const;
    // A missing file is not an error.
    ProfileFileResult Remove(std::string_view name) const;

    // The whole of a regular file of at most kMaxFileBytes; nothing otherwise.
    static std::optional<std::vector<std::uint8_t>> ReadSmallFile(const std::string& path);

private:
    std::string dir_;
};

} // namespace lb
