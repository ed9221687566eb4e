#pragma once
// Named integers and strings kept in a file (JSON). Every change is written at once, and
// atomically (a temporary file renamed over the old one); a corrupt or unreadable file
// gives defaults and a log line, never a crash.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace lb {

class Preferences {
public:
    Preferences() { ++changes_; }
    explicit Preferences(std::string path) { Open(std::move(path)); }
    // Copies would change values without counting it (see changes()); none is needed.
    Preferences(const Preferences&) = delete;
    Preferences& operator=(const Preferences&) = delete;
    void Open(std::string path);
    const std::string& path() const { return path_; }

    // Reads take the key as a view: a per-frame read of a long key costs no string.
    int GetInt(std::string_view key, int def = 0) const;
    std::string GetString(std::string_view key, const std::string& def = "") const;
    bool HasKey(std::string_view key) const;
    void SetInt(const std::string& key, int v);
    void SetString(const std::string& key, const std::string& v);
    void DeleteKey(const std::string& key);
    // Returns false (and logs) when the file could not be written.
    bool Save() const;

    // Moves whenever the values of any preferences may have changed (a value set or deleted,
    // a file opened, a new set made): a value read every frame can be kept until then.
    static std::uint64_t changes() { return changes_; }

private:
    std::string path_;
    std::map<std::string, int, std::less<>> ints_;
    std::map<std::string, std::string, std::less<>> strings_;
    static inline std::uint64_t changes_ = 0;
};

} // namespace lb
