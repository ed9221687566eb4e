#pragma once
// The build list (assets/build.json) and scene loading. Loading is deferred: the request is
// taken at once, the old scene keeps running until the end of the frame, then it is
// replaced (single mode). Objects marked to survive loads live in a scene of their own.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace lb {

class Scene;
class GameObject;

class SceneManager {
public:
    // Fills a fresh scene from its file; returns false with a one-line message on error.
    using Loader = std::function<bool(const std::string& path, Scene& scene, std::string& error)>;

    void SetBuildList(std::vector<std::string> paths) { buildList_ = std::move(paths); }
    // Reads assets/build.json ({"scenes": ["scenes/MainMenu.json", ...]}).
    bool LoadBuildList(const std::string& file, std::string& error);
    const std::vector<std::string>& buildList() const { return buildList_; }
    int sceneCountInBuildSettings() const { return static_cast<int>(buildList_.size()); }
    std::string ScenePathByBuildIndex(int index) const;
    static std::string NameFromPath(const std::string& path);
    int BuildIndexByName(const std::string& name) const;

    void SetLoader(Loader l) { loader_ = std::move(l); }
    const Loader& loader() const { return loader_; }

    Scene& activeScene() const { return *active_; }
    Scene& persistentScene() const { return *persistent_; }
    bool hasActiveScene() const { return active_ != nullptr; }

    // Deferred to the end of the frame. The last request of a frame wins.
    void LoadScene(int buildIndex);
    void LoadScene(const std::string& nameOrPath);
    bool loadPending() const { return pending_; }

    // Immediate: used at start-up and by tests. Returns false with the loader's message.
    bool LoadNow(int buildIndex, std::string& error);
    bool LoadFileNow(const std::string& path, std::string& error);
    // Installs an empty scene (tests that build their scene in code).
    Scene& NewEmptyScene(std::string name = "Test", int buildIndex = -1);

    // Keeps the root of this object alive across scene loads.
    void DontDestroyOnLoad(GameObject& object);

    // Engine: performs a pending load. Returns false (and leaves the old scene) on error.
    bool ApplyPendingLoad(std::string& error);
    void Shutdown();

    SceneManager();
    ~SceneManager();

    // Static access for game code.
    static SceneManager& Get();

private:
    bool LoadFileNowAs(const std::string& path, int buildIndex, std::string& error);
    void Install(std::unique_ptr<Scene> next);
    std::vector<std::string> buildList_;
    std::string assetRoot_;
    Loader loader_;
    std::unique_ptr<Scene> active_;
    std::unique_ptr<Scene> persistent_;
    bool pending_ = false;
    int pendingIndex_ = -1;
    std::string pendingPath_;
};

} // namespace lb
