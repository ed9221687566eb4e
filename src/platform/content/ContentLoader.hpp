#pragma once
// Installs content loading into an engine: scene files by extension (.json scenes, .tmx
// Tiled maps) and the build list assets/build.json.
#include <string>

namespace lb {

class Engine;
class Scene;

// Sets the scene loader, points the prefab library at assets/prefabs and reads
// assets/build.json. Returns false with a one-line message (logged when `error` is null).
bool InstallContentLoader(Engine& engine, std::string* error = nullptr);

// The loader itself: fills `scene` from the file; false with a one-line message.
bool LoadSceneFile(const std::string& path, Scene& scene, std::string& error);

} // namespace lb
