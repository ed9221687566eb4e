#pragma once
// A template read from content: a prefab file (assets/prefabs/NAME.json) or any object of a
// scene file that game code copies. Every Build makes a fresh copy from the data, with the
// overrides the template was given.
#include "platform/Prefab.hpp"
#include "platform/content/BuildContext.hpp"

#include <memory>
#include <string>
#include <vector>

namespace lb {

class Transform;

class DataPrefab final : public Prefab {
public:
    DataPrefab(std::string name, std::shared_ptr<const JsonDocument> doc, const nlohmann::json* node,
               Overrides overrides = {}, int warmCopies = 0);

    // A copy made while the game runs: a content error is logged and nothing is made
    // (whatever was half built is destroyed at the end of the frame).
    GameObject* Build(Scene& scene) const override;
    GameObject* BuildForReuse(Scene& scene, BuildNotes& notes) const override;
    // A copy inside a larger build; content errors throw. `outer` are the overrides of the
    // enclosing instance, relative to this template's root.
    GameObject* BuildIn(BuildContext& context, Transform* parent, const Overrides& outer,
                        const std::vector<GameObject*>& scopes) const;

    int warmCopies() const override { return warm_; }

    const std::string& file() const;
    // The root object's name in the data ("GameObject" when it has none).
    std::string rootName() const;

private:
    std::shared_ptr<const JsonDocument> doc_;
    const nlohmann::json* node_;
    Overrides overrides_;
    int warm_ = 0;
};

} // namespace lb
