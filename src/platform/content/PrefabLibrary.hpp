#pragma once
// Prefabs by name: assets/prefabs/NAME.json ({"version": 1, "root": {object}}), read and
// checked once, then shared by every field and instance that names them. An optional
// "warm": N asks a level that can spawn the prefab to keep N copies ready from its load
// (default: a few), for bursts and volleys larger than that.
#include <map>
#include <memory>
#include <string>

namespace lb {

class DataPrefab;

class PrefabLibrary {
public:
    static PrefabLibrary& Instance();

    // Where prefab files live; clears the cache. Until set: the running app's assets/prefabs.
    void SetDirectory(std::string dir);
    std::string directory() const;

    // The prefab NAME. Null, with the reason in `why`, when the name is not a valid prefab
    // name or there is no such file; a file with errors throws ContentError naming it.
    std::shared_ptr<const DataPrefab> Find(const std::string& name, std::string* why = nullptr);
    void Clear() { cache_.clear(); }

    // Names may have folders ("Enemigos/Hacker") but never leave the prefab directory.
    static bool ValidName(const std::string& name);
    static constexpr int kMostWarmCopies = 256;

private:
    std::string dir_;
    std::map<std::string, std::shared_ptr<const DataPrefab>, std::less<>> cache_;
};

} // namespace lb
