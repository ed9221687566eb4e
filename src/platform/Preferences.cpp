/*
 * Keeps integers and strings in two maps that mirror one flat JSON object on disk. Open fills the
 * maps, reads are answered from memory, and each change bumps the shared counter and rewrites the
 * whole file through Save. A key lives in one map at a time: setting it as one type erases it as
 * the other.
 */
#include "platform/Preferences.hpp"

#include "platform/AtomicFile.hpp"
#include "platform/Log.hpp"
#include "platform/TextFile.hpp"

#include <nlohmann/json.hpp>

namespace lb {

void Preferences::Open(std::string path) {
    path_ = std::move(path);
    // Counted before reading, since even a missing or corrupt file changes the values by emptying
    // the maps.
    ++changes_;
    ints_.clear();
    strings_.clear();
    const std::optional<std::string> text = ReadTextFile(path_);
    if (!text) return; // no file yet: defaults
    // The false argument makes a syntax error return a discarded value instead of throwing.
    const auto j = nlohmann::json::parse(*text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        Log::Line("Preferences file is corrupt, using defaults: " + path_);
        return;
    }
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (it->is_number_integer()) {
            const auto v = it->get<long long>();
            // An integer that does not fit is skipped, not truncated: 3000000000 exceeds
            // 2147483647, so GetInt gives its default.
            if (v >= INT32_MIN && v <= INT32_MAX) ints_[it.key()] = static_cast<int>(v);
        } else if (it->is_string()) {
            strings_[it.key()] = it->get<std::string>();
        }
    }
}

int Preferences::GetInt(std::string_view key, int def) const {
    auto it = ints_.find(key);
    return it == ints_.end() ? def : it->second;
}

std::string Preferences::GetString(std::string_view key, const std::string& def) const {
    auto it = strings_.find(key);
    return it == strings_.end() ? def : it->second;
}

bool Preferences::HasKey(std::string_view key) const { return ints_.find(key) != ints_.end() || strings_.find(key) != strings_.end(); }

void Preferences::SetInt(const std::string& key, int v) {
    strings_.erase(key);
    ints_[key] = v;
    ++changes_;
    Save();
}

void Preferences::SetString(const std::string& key, const std::string& v) {
    ints_.erase(key);
    strings_[key] = v;
    ++changes_;
    Save();
}

void Preferences::DeleteKey(const std::string& key) {
    ints_.erase(key);
    strings_.erase(key);
    ++changes_;
    Save();
}

bool Preferences::Save() const {
    // Without a path the values live in memory only, and that counts as success.
    if (path_.empty()) return true;
    nlohmann::json j = nlohmann::json::object();
    for (const auto& [k, v] : ints_) j[k] = v;
    for (const auto& [k, v] : strings_) j[k] = v;
    std::string error;
    const std::string text = j.dump(2) + "\n";
    if (!WriteFileAtomically(path_, text.data(), text.size(), error)) {
        Log::Line("Could not save preferences: " + error);
        return false;
    }
    return true;
}

} // namespace lb
