#pragma once
// A scene object: name, tag, layer, activation, a Transform and components. Objects are
// owned by their Scene; create them with Scene::CreateObject or Scene::Instantiate.
#include "platform/Behaviour.hpp"
#include "platform/Transform.hpp"

#include <any>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace lb {

class Scene;
class Prefab;
struct ReuseRecord;

// An object's physics layer (0..31): reads as an int. Physics keeps each collider's layer
// in its fixtures, where the queries find it in one step; every change of any object's
// layer moves `epoch()`, which tells physics to look again.
class LayerValue {
public:
    LayerValue(int v = 0) : v_(v) {}
    LayerValue(const LayerValue&) = default;
    LayerValue& operator=(int v) {
        if (v != v_) {
            v_ = v;
            ++epoch_;
        }
        return *this;
    }
    LayerValue& operator=(const LayerValue& o) { return *this = o.v_; }
    operator int() const { return v_; }
    static std::uint64_t epoch() { return epoch_; }

private:
    int v_;
    static std::uint64_t epoch_;
};

class GameObject final : public Object {
public:
    GameObject(Scene& scene, std::string name);
    ~GameObject() override;

    std::string name;
    std::string tag = "Untagged";
    LayerValue layer = 0;

    Transform& transform() { return *transform_; }
    const Transform& transform() const { return *transform_; }
    Scene& scene() const { return *scene_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Inactive objects get no callbacks; deactivating stops the routines of its components
    // and those of its children.
    void SetActive(bool active);
    bool CompareTag(std::string_view t) const { return tag == t; }

    // Adds a component. Outside a scene build it is woken (Awake, OnEnable) at once when the
    // object is active; inside a build, when the build ends.
    template <class T, class... Args> T* AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        Behaviour::NoteType(*raw);
        Attach(std::move(c));
        return raw;
    }
    Component* Attach(std::unique_ptr<Component> c);

    template <class T> T* GetComponent() const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T> std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    // Depth first in hierarchy order, starting with this object.
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const {
        T* found = nullptr;
        VisitHierarchy(includeInactive, [&](const GameObject& g) {
            if (!found) found = g.GetComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        GetComponentsInChildren(out, includeInactive);
        return out;
    }
    // Appends them to `out` (a list the caller keeps, so a frame's lookups allocate nothing).
    template <class T> void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        VisitHierarchy(includeInactive, [&](const GameObject& g) {
            for (const auto& c : g.components_)
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
            return true;
        });
    }
    template <class T> T* GetComponentInParent() const {
        for (const Transform* t = transform_; t; t = t->parent())
            if (T* c = t->gameObject().GetComponent<T>()) return c;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Calls the named method on every behaviour of this object that has one (active
    // objects only). Returns whether any had it.
    bool SendMessage(std::string_view method, const std::any& arg = {});

    // The template this object was made from, if any; Instantiate(object) copies it.
    const std::shared_ptr<const Prefab>& source() const { return source_; }
    void SetSource(std::shared_ptr<const Prefab> p) { source_ = std::move(p); }

    // Moves whenever any object's parent link or set of components changes (an object or a
    // component added or removed, a copy taken back for reuse). What is found by walking up
    // a hierarchy stays valid while this number is unchanged.
    static std::uint64_t hierarchyEpoch() { return hierarchyEpoch_; }
    static void NoteHierarchyChange() { ++hierarchyEpoch_; }

    // Called by the engine.
    void OnParentChanged();
    void VisitHierarchy(bool includeInactive, const std::function<bool(const GameObject&)>& fn) const;

private:
    friend class Scene;
    friend class ObjectReuse;
    void RefreshActive(bool parentActive);
    void MarkDestroy();

    Scene* scene_;
    Transform* transform_;
    std::vector<std::unique_ptr<Component>> components_;
    std::shared_ptr<const Prefab> source_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    // On the root of a prefab copy that may be kept for reuse: what it was built as.
    std::unique_ptr<ReuseRecord> reuse_;
    ReuseRecord* keptBy_ = nullptr; // during the end-of-frame removal only
    static std::uint64_t hierarchyEpoch_;
};

template <class T> T* Component::GetComponent() const { return gameObject().GetComponent<T>(); }

} // namespace lb
