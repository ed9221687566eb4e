#pragma once
// The state of one build from content: the scene being filled, the objects made so far,
// the references between objects waiting for the whole tree to exist, and the overrides a
// prefab instance applies to the objects of its template.
#include <cstddef>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

namespace lb {

class Prefab;
class Scene;
class GameObject;
struct JsonDocument;

// "FILE: object \"PATH\": field \"NAME\": WHAT", the shape of every content error.
std::string FieldErrorText(const std::string& file, const std::string& objectPath, const std::string& field,
                           const std::string& what);

// Where a set of component values comes from: a JSON object inside a document.
struct FieldSource {
    std::shared_ptr<const JsonDocument> doc; // keeps `fields` alive
    const nlohmann::json* fields = nullptr;
    std::string file;
    std::string objectPath; // the object as named in errors
};

// Values an instance sets on a component of its template's objects.
struct Override {
    std::string path;      // object path inside the template ("" is its root)
    std::string component; // component type; "*" reaches every component of that object
    FieldSource source;
    std::shared_ptr<bool> used = std::make_shared<bool>(false); // shared with copies handed inwards
};
// Strongest first: an outer instance's values beat an inner one's.
using Overrides = std::vector<Override>;

struct ReferenceFixup {
    enum class Kind { Object, Transform, ListItem };
    Kind kind = Kind::Object;
    void* target = nullptr; // Ref<GameObject>*, Ref<Transform>* or std::vector<Ref<GameObject>>*
    std::size_t index = 0;  // ListItem: the slot in the list
    std::string path;
    GameObject* self = nullptr;
    std::vector<GameObject*> scopes; // enclosing instance roots, innermost first
    std::string file, objectPath, field;
};

class BuildContext {
public:
    // Strict builds (whole scenes) fail on a reference that finds nothing; lenient ones
    // (copies made while the game runs) log it and leave the reference empty.
    BuildContext(Scene& scene, bool strictReferences) : scene_(scene), strict_(strictReferences) {}

    Scene& scene() const { return scene_; }
    bool strict() const { return strict_; }

    // Nesting of objects and prefab instances; bounded so a prefab that contains itself
    // ends in an error instead of exhausting the stack.
    static constexpr int kMaxDepth = 64;
    int depth = 0;

    // Objects one build may make: far beyond any level, and small enough that a prefab that
    // fans out into millions of copies is refused in a moment instead of hanging the load.
    static constexpr std::size_t kMaxObjects = 100'000;
    bool Full() const { return created_.size() >= kMaxObjects; }

    void NoteCreated(GameObject& g) { created_.push_back(&g); }
    const std::vector<GameObject*>& created() const { return created_; }
    // Requests the destruction of everything this build made (a failed copy).
    void DestroyCreated();

    void AddFixup(ReferenceFixup f) { fixups_.push_back(std::move(f)); }

    // Override values may reach several components (a map property without a component
    // name reaches every component of its object), so their fields are checked once the
    // whole tree is built: each must be read by at least one component it reached.
    void NoteOverrideUse(const FieldSource& source, const std::string& component,
                         const std::vector<std::string>& asked);
    // Throws ContentError naming the first override field no component read.
    void CheckOverrideFields();

private:
    struct OverrideUse {
        FieldSource source;
        std::vector<std::string> components, known;
    };
    std::vector<OverrideUse> overrideUses_;

public:
    // Resolves every waiting reference; throws ContentError in strict builds.
    void ResolveFixups();

    // Lenient builds log a reference that finds nothing, unless quiet.
    bool quiet = false;
    // A copy built ahead of its use: a component type that may not be is refused before it
    // is made (see ComponentRegistry::BuildsAhead).
    bool ahead = false;
    // References resolved to an object this build did not make, or to nothing.
    int outsideReferences = 0;
    // Every template a component of this build read (each once): what it can spawn.
    void NotePrefab(const std::shared_ptr<const Prefab>& p);
    const std::vector<std::shared_ptr<const Prefab>>& prefabsRead() const { return prefabsRead_; }

private:
    Scene& scene_;
    bool strict_;
    std::vector<GameObject*> created_;
    std::vector<ReferenceFixup> fixups_;
    std::vector<std::shared_ptr<const Prefab>> prefabsRead_;
};

// The object at a path: "." is `self`; inside an instance the path is first tried from
// the instance root (with or without the root's own name), then from the scene's roots,
// inactive objects included, then among the objects kept across scene loads.
GameObject* FindObjectByPath(Scene& scene, const std::string& path, GameObject* self,
                             const std::vector<GameObject*>& scopes);
// "Root/Child/Leaf": how errors name an object.
std::string ObjectPathOf(const GameObject& g);

} // namespace lb
