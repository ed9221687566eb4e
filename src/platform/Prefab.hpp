#pragma once
// A template of a scene object tree ("scene-object template" fields): copies are made with
// Scene::Instantiate. Content prefabs are built from their data file each time; code can
// define its own with CodePrefab.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace lb {

class GameObject;
class Scene;

class Prefab;
using PrefabRef = std::shared_ptr<const Prefab>;

class Prefab {
public:
    explicit Prefab(std::string name) : name_(std::move(name)), serial_(NextSerial()) {}
    virtual ~Prefab() = default;
    const std::string& name() const { return name_; }
    // Builds a fresh copy in the scene, inside a build batch (components wake afterwards).
    virtual GameObject* Build(Scene& scene) const = 0;

    // References between objects that a copy built ahead leaves unresolved until it enters
    // play, so that they find what the scene holds then, as a build at that moment would.
    struct PendingLinks {
        virtual ~PendingLinks() = default;
        virtual void Resolve() = 0;
    };
    // What a build for reuse tells besides the copy (see ObjectReuse).
    struct BuildNotes {
        bool quiet = false;         // in: report no content error, only fail
        // in: a copy built ahead of its use (Scene::PrepareCopy): only component types whose
        // construction and Load touch nothing outside them, references left pending.
        bool ahead = false;
        bool selfContained = false; // out: every reference resolved inside the copy itself
        std::vector<PrefabRef> spawns; // out: templates the copy's components can make
        std::unique_ptr<PendingLinks> links; // out, when ahead: the references to resolve
    };
    // A copy that may be kept and reset when destroyed: only one whose values depend on
    // nothing outside it qualifies. The default build tells nothing, so it is never kept,
    // and cannot build ahead (what it does on building is unknown): then it builds nothing.
    virtual GameObject* BuildForReuse(Scene& scene, BuildNotes& notes) const {
        notes.selfContained = false;
        return notes.ahead ? nullptr : Build(scene);
    }
    // How many copies a scene that can spawn it keeps ready from its load, as the template's
    // content asks (a burst, or shots in flight at once); 0 when it asks nothing.
    virtual int warmCopies() const { return 0; }
    // Unique for the program's life: a key that an address reused by another template
    // cannot fake.
    std::uint64_t serial() const { return serial_; }

private:
    static std::uint64_t NextSerial() {
        static std::uint64_t next = 0;
        return ++next;
    }
    std::string name_;
    std::uint64_t serial_;
};

class CodePrefab final : public Prefab {
public:
    using Builder = std::function<GameObject*(Scene&)>;
    CodePrefab(std::string name, Builder b) : Prefab(std::move(name)), builder_(std::move(b)) {}
    GameObject* Build(Scene& scene) const override { return builder_(scene); }

private:
    Builder builder_;
};

} // namespace lb
