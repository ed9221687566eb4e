#include "platform/content/ContentLoader.hpp"

#include "platform/App.hpp"
#include "platform/Engine.hpp"
#include "platform/Fields.hpp"
#include "platform/Log.hpp"
#include "platform/Scene.hpp"
#include "platform/content/JsonSceneLoader.hpp"
#include "platform/content/PrefabLibrary.hpp"
#include "platform/content/TmxLoader.hpp"

namespace lb {

namespace {

bool EndsWith(const std::string& s, const std::string& suffix) {
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

} // namespace

bool LoadSceneFile(const std::string& path, Scene& scene, std::string& error) {
    try {
        if (EndsWith(path, ".json"))
            LoadJsonScene(path, scene);
        else if (EndsWith(path, ".tmx"))
            LoadTmxMap(path, scene);
        else {
            error = path + ": not a scene file (.json or .tmx)";
            return false;
        }
        // A few copies of each template the level can spawn, so that its first shots and
        // sparks in play build nothing; more at once are built then and kept afterwards.
        constexpr int kWarmCopies = 4;
        scene.WarmSpawnable(kWarmCopies);
        return true;
    } catch (const ContentError& e) {
        error = e.what();
    } catch (const std::exception& e) {
        // Content must never take the game down; whatever slipped through is still reported
        // against the file.
        error = path + ": " + e.what();
    }
    // One line, whatever the message carried.
    for (char& c : error)
        if (c == '\n' || c == '\r') c = ' ';
    return false;
}

bool InstallContentLoader(Engine& engine, std::string* error) {
    PrefabLibrary::Instance().SetDirectory(engine.app().AssetPath("prefabs"));
    engine.scenes().SetLoader(&LoadSceneFile);
    std::string message;
    if (engine.scenes().LoadBuildList(engine.app().AssetPath("build.json"), message)) return true;
    if (error)
        *error = message;
    else
        Log::Line(message);
    return false;
}

} // namespace lb
