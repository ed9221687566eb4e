#pragma once
// Builds scene objects from the JSON of a scene or prefab file:
//   {"name": "Hacker", "tag": "Enemigo", "layer": "Enemigos", "active": true,
//    "position": [x, y, z], "rotation": [ex, ey, ez] (degrees) or "quaternion": [x, y, z, w],
//    "scale": [x, y, z],
//    "components": [{"type": "SpriteRenderer", "enabled": true, ...its fields}],
//    "children": [objects]}
// or a prefab instance:
//   {"prefab": "Hacker", "name": ..., "position": ..., (any object field),
//    "overrides": {"Child/Path": {"ComponentType": {field: value}},
//                  "ComponentType": {field: value}},   // a component of the root
//    "components": [extra components of the root], "children": [extra children]}
// Keys starting with "_" are comments. Anything else is an error naming file, object and field.
#include "platform/content/BuildContext.hpp"

#include <optional>
#include <string>
#include <vector>

namespace lb {

class Transform;

class ObjectBuilder {
public:
    explicit ObjectBuilder(BuildContext& context) : ctx_(context) {}

    struct Where {
        Transform* parent = nullptr;
        std::string parentPath; // the parent as errors name it ("" for a root)
        // The parent's path inside the template being built, which override paths are
        // relative to; nullopt when this object is the template's root.
        std::optional<std::string> templateParent;
        const Overrides* overrides = nullptr;
        std::vector<GameObject*> scopes; // enclosing instance roots, innermost first
    };

    // Builds one object or instance and everything below it; throws ContentError.
    GameObject* Build(const std::shared_ptr<const JsonDocument>& doc, const nlohmann::json& node,
                      const Where& where);

    // A component of `g` by type name, its values read from `fields` under the overrides
    // that reach it; the same path JSON objects take (also used for tile-map geometry).
    void AddComponent(const std::shared_ptr<const JsonDocument>& doc, const nlohmann::json& entry,
                      GameObject& g, const std::string& objectPath, const std::string& templatePath,
                      const Overrides& overrides, const std::vector<GameObject*>& scopes, int occurrence);

    // Layer by name ("CapaSuelo") through the physics layer names, or by number 0..31.
    // Returns -1 when unknown.
    static int ResolveLayer(const nlohmann::json& value);

private:
    GameObject* BuildNode(const std::shared_ptr<const JsonDocument>& doc, const nlohmann::json& node,
                          const Where& where);
    GameObject* BuildInstance(const std::shared_ptr<const JsonDocument>& doc, const nlohmann::json& node,
                              const Where& where);
    void ApplyObjectFields(const std::string& file, const nlohmann::json& node, GameObject& g,
                           const std::string& objectPath);
    void AddComponents(const std::shared_ptr<const JsonDocument>& doc, const nlohmann::json& node,
                       GameObject& g, const std::string& objectPath, const std::string& templatePath,
                       const Overrides& overrides, const std::vector<GameObject*>& scopes);
    void AddChildren(const std::shared_ptr<const JsonDocument>& doc, const nlohmann::json& node,
                     GameObject& g, const std::string& objectPath, const std::string& templatePath,
                     const Overrides& overrides, const std::vector<GameObject*>& scopes);

    BuildContext& ctx_;
};

// The overrides of `all` that reach objects at or below `path`, made relative to it.
Overrides RebaseOverrides(const Overrides& all, const std::string& path);

} // namespace lb
