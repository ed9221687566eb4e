#pragma once
// Scene files: {"version": 1, "map": "maps/NAME.tmx", "objects": [object, ...]} (objects as
// ObjectBuilder.hpp describes them; "map" is optional and loads that Tiled map first).
// References between objects are resolved once every object exists.
#include <string>

namespace lb {

class Scene;

// Fills `scene` (inside its build batch); throws ContentError naming file, object and field.
void LoadJsonScene(const std::string& path, Scene& scene);

} // namespace lb
