#pragma once
// A template of a scene object tree ("scene-object template" fields): copies are made with
// Scene::Instantiate. Content prefabs are built from their data file each time; code can
// define its own with CodePrefab.
#include <functional>
#include <memory>
#include <string>

namespace lb {

class GameObject;
class Scene;

class Prefab {
public:
    explicit Prefab(std::string name) : name_(std::move(name)) {}
    virtual ~Prefab() = default;
    const std::string& name() const { return name_; }
    // Builds a fresh copy in the scene, inside a build batch (components wake afterwards).
    virtual GameObject* Build(Scene& scene) const = 0;

private:
    std::string name_;
};

using PrefabRef = std::shared_ptr<const Prefab>;

class CodePrefab final : public Prefab {
public:
    using Builder = std::function<GameObject*(Scene&)>;
    CodePrefab(std::string name, Builder b) : Prefab(std::move(name)), builder_(std::move(b)) {}
    GameObject* Build(Scene& scene) const override { return builder_(scene); }

private:
    Builder builder_;
};

} // namespace lb
