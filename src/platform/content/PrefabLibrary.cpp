#include "platform/content/PrefabLibrary.hpp"

#include "platform/App.hpp"
#include "platform/Engine.hpp"
#include "platform/Fields.hpp"
#include "platform/Scene.hpp"
#include "platform/content/DataPrefab.hpp"
#include "platform/content/JsonDocument.hpp"

#include <filesystem>

namespace lb {

PrefabLibrary& PrefabLibrary::Instance() {
    static PrefabLibrary library;
    return library;
}

void PrefabLibrary::SetDirectory(std::string dir) {
    dir_ = std::move(dir);
    cache_.clear();
}

std::string PrefabLibrary::directory() const {
    if (!dir_.empty()) return dir_;
    return (Engine::HasCurrent() ? Engine::Current().app().assetDir() : App::DefaultAssetDir()) + "/prefabs";
}

bool PrefabLibrary::ValidName(const std::string& name) {
    if (name.empty() || name.size() > 200) return false;
    std::size_t start = 0;
    while (start <= name.size()) {
        const std::size_t slash = name.find('/', start);
        const std::string segment =
            name.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (segment.empty() || segment == "." || segment == "..") return false;
        for (const char c : segment) {
            const auto u = static_cast<unsigned char>(c);
            if (u < 0x20 || c == '\\' || c == ':' || u == 0x7f) return false;
        }
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return true;
}

std::shared_ptr<const DataPrefab> PrefabLibrary::Find(const std::string& name, std::string* why) {
    if (auto it = cache_.find(name); it != cache_.end()) return it->second;
    if (!ValidName(name)) {
        if (why) *why = "\"" + name + "\" is not a valid prefab name";
        return nullptr;
    }
    const std::string path = directory() + "/" + name + ".json";
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        if (why) *why = "no prefab \"" + name + "\" (" + path + ")";
        return nullptr;
    }
    JsonDocumentRef doc = LoadJsonDocument(path);
    const nlohmann::json& j = doc->root;
    if (!j.is_object()) throw ContentError(path + ": expected an object with \"version\" and \"root\"");
    const auto version = j.find("version");
    if (version == j.end() || !version->is_number_integer())
        throw ContentError(path + ": field \"version\": expected 1");
    if (version->get<long long>() != 1)
        throw ContentError(path + ": field \"version\": version " + version->dump() +
                           " is not one this game reads (1)");
    const auto root = j.find("root");
    if (root == j.end() || !root->is_object())
        throw ContentError(path + ": field \"root\": expected an object");

    // How many copies a level that can spawn it warms at load, for bursts and volleys larger
    // than the default few; bounded so that a typo cannot fill the memory at load.
    int warm = 0;
    if (const auto w = j.find("warm"); w != j.end()) {
        if (!w->is_number_integer() || w->get<long long>() < 0 || w->get<long long>() > kMostWarmCopies)
            throw ContentError(path + ": field \"warm\": expected a whole number of copies from 0 to " +
                               std::to_string(kMostWarmCopies) + ", got " + w->dump());
        warm = static_cast<int>(w->get<long long>());
    }
    auto prefab = std::make_shared<const DataPrefab>(name, doc, &*root, Overrides{}, warm);
    // Cached before the check: prefabs whose fields name each other (a shot and its impact)
    // find each other instead of recursing.
    cache_[name] = prefab;
    try {
        // A trial build into a scratch scene surfaces every field error now, at load time,
        // instead of when the game first copies it. References to scene objects cannot be
        // checked here; they are when a copy is made.
        Scene scratch("prefab check", "", -1);
        scratch.BeginBuild();
        BuildContext context(scratch, false);
        prefab->BuildIn(context, nullptr, {}, {});
    } catch (...) {
        cache_.erase(name);
        throw;
    }
    return prefab;
}

} // namespace lb
