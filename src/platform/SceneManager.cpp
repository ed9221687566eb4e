/*
 * Keeps the list of scene paths and swaps the active scene. Deferred requests only record a
 * target, which ApplyPendingLoad later turns into a real load; the immediate calls skip that step.
 * File loads go through LoadFileNowAs, which fills a fresh scene while the old one still stands,
 * and Install then retires the old scene and wakes the new one. A second, persistent scene is
 * untouched by Install, so objects moved into it outlive a swap.
 */
#include "platform/SceneManager.hpp"

#include "platform/Engine.hpp"
#include "platform/EngineSystem.hpp"
#include "platform/Scene.hpp"
#include "platform/TextFile.hpp"

#include <nlohmann/json.hpp>

namespace lb {

SceneManager::SceneManager() : persistent_(std::make_unique<Scene>("DontDestroyOnLoad", "", -1)) {}
SceneManager::~SceneManager() { Shutdown(); }

SceneManager& SceneManager::Get() { return Engine::Current().scenes(); }

void SceneManager::Shutdown() {
    active_.reset();
    persistent_.reset();
}

bool SceneManager::LoadBuildList(const std::string& file, std::string& error) {
    std::string why;
    const std::optional<std::string> text = ReadTextFile(file, &why);
    if (!text) {
        error = file + ": cannot be read: " + why;
        return false;
    }
    const auto j = nlohmann::json::parse(*text, nullptr, false);
    // With exceptions turned off, malformed JSON comes back as a discarded value, so it ends in
    // this message instead of a throw.
    if (j.is_discarded() || !j.is_object() || !j.contains("scenes") || !j["scenes"].is_array()) {
        error = file + ": field \"scenes\": expected a list of scene paths";
        return false;
    }
    const auto slash = file.find_last_of('/');
    const std::string dir = slash == std::string::npos ? "." : file.substr(0, slash);
    std::vector<std::string> paths;
    for (size_t i = 0; i < j["scenes"].size(); ++i) {
        const auto& p = j["scenes"][i];
        if (!p.is_string() || p.get<std::string>().empty()) {
            error = file + ": field \"scenes[" + std::to_string(i) + "]\": expected a scene path";
            return false;
        }
        const std::string s = p.get<std::string>();
        // Relative entries are taken from the list file's own folder: "scenes/A.json" in
        // "assets/build.json" becomes "assets/scenes/A.json".
        paths.push_back(s[0] == '/' ? s : dir + "/" + s);
    }
    // Replaced only after every entry passed, so a bad file leaves the previous list in force.
    buildList_ = std::move(paths);
    return true;
}

std::string SceneManager::ScenePathByBuildIndex(int index) const {
    if (index < 0 || index >= sceneCountInBuildSettings()) return {};
    return buildList_[static_cast<size_t>(index)];
}

std::string SceneManager::NameFromPath(const std::string& path) {
    const auto slash = path.find_last_of('/');
    std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    const auto dot = base.find_last_of('.');
    return dot == std::string::npos ? base : base.substr(0, dot);
}

// The first match wins, so with two files of the same base name only the earlier is reachable by
// bare name.
int SceneManager::BuildIndexByName(const std::string& name) const {
    for (size_t i = 0; i < buildList_.size(); ++i)
        if (NameFromPath(buildList_[i]) == name || buildList_[i] == name) return static_cast<int>(i);
    return -1;
}

void SceneManager::LoadScene(int buildIndex) {
    pending_ = true;
    pendingIndex_ = buildIndex;
    pendingPath_.clear();
}

void SceneManager::LoadScene(const std::string& nameOrPath) {
    const int idx = BuildIndexByName(nameOrPath);
    pending_ = true;
    // An unlisted name gives -1, and the text itself is then kept to be loaded as a file path.
    pendingIndex_ = idx;
    pendingPath_ = idx < 0 ? nameOrPath : std::string{};
}

bool SceneManager::LoadFileNowAs(const std::string& path, int buildIndex, std::string& error) {
    if (!loader_) {
        error = path + ": no scene loader installed";
        return false;
    }
    auto next = std::make_unique<Scene>(NameFromPath(path), path, buildIndex);
    // Holds back the waking of components while the loader adds them; Install closes the batch.
    next->BeginBuild();
    if (!loader_(path, *next, error)) return false; // the old scene stays
    Install(std::move(next));
    return true;
}

void SceneManager::Install(std::unique_ptr<Scene> next) {
    Engine& engine = Engine::Current();
    if (active_) {
        // The old scene is still active_ during its teardown, so code run from there can reach it
        // through activeScene().
        engine.SceneUnloading(*active_);
        active_->DestroyAll();
        active_.reset();
    }
    active_ = std::move(next);
    engine.SceneLoaded(*active_);
    // NewEmptyScene arrives here without an open batch, hence the test.
    if (active_->building()) active_->EndBuild(); // components wake in the new scene
    active_->ReserveForPlay();
}

bool SceneManager::LoadNow(int buildIndex, std::string& error) {
    const std::string path = ScenePathByBuildIndex(buildIndex);
    if (path.empty()) {
        error = "scene " + std::to_string(buildIndex) + " is not in the build list";
        return false;
    }
    return LoadFileNowAs(path, buildIndex, error);
}

bool SceneManager::LoadFileNow(const std::string& path, std::string& error) {
    return LoadFileNowAs(path, BuildIndexByName(path), error);
}

Scene& SceneManager::NewEmptyScene(std::string name, int buildIndex) {
    Install(std::make_unique<Scene>(std::move(name), "", buildIndex));
    return *active_;
}

void SceneManager::DontDestroyOnLoad(GameObject& object) {
    GameObject& root = object.transform().root()->gameObject();
    if (&root.scene() == persistent_.get()) return;
    root.scene().MoveTo(root, *persistent_);
}

bool SceneManager::ApplyPendingLoad(std::string& error) {
    if (!pending_) return true;
    // Cleared before loading, so a failed load is not retried on the next call and a request made
    // while the new scene wakes is kept.
    pending_ = false;
    if (pendingIndex_ >= 0) return LoadNow(pendingIndex_, error);
    return LoadFileNowAs(pendingPath_, -1, error);
}

} // namespace lb
