#pragma once
// A loaded scene: owns its objects, wakes their components, and removes destroyed objects
// at the end of the frame.
#include "platform/Math.hpp"
#include "platform/Prefab.hpp"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace lb {

class GameObject;
class Transform;
class Behaviour;
class Component;
class ObjectReuse;

class Scene {
public:
    Scene(std::string name, std::string path, int buildIndex);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    const std::string& path() const { return path_; }
    int buildIndex() const { return buildIndex_; }

    GameObject* CreateObject(std::string name, Transform* parent = nullptr);
    // A copy of the template at the position and rotation (world values).
    GameObject* Instantiate(const Prefab& prefab, Vector3 position, Quaternion rotation,
                            Transform* parent = nullptr);
    GameObject* Instantiate(const PrefabRef& prefab, Vector3 position, Quaternion rotation) {
        return prefab ? Instantiate(*prefab, position, rotation) : nullptr;
    }
    // Copies a scene object by its template (objects built from data keep theirs).
    GameObject* Instantiate(const GameObject& original, Vector3 position, Quaternion rotation);

    // A copy of a scene object's template built now, for one later Instantiate to hand out
    // as if it were built then: until that moment it is out of the scene and its systems,
    // unwoken, its references unresolved. Returns 0 when the template cannot be built ahead
    // (a component type that does not allow it, a content error); the Instantiate then
    // builds as usual. Holding one costs memory only; an unused one goes with the scene.
    std::uint64_t PrepareCopy(const GameObject& original);
    // Hands out the prepared copy when it was made from the object's current template,
    // else builds one; either way the same copy Instantiate(original, ...) makes now.
    GameObject* Instantiate(std::uint64_t prepared, const GameObject& original, Vector3 position,
                            Quaternion rotation);
    void DropPrepared(std::uint64_t prepared);

    // Destroyed copies of a prefab are kept and reset for its next Instantiate where that
    // is indistinguishable from building anew (see ObjectReuse). Warming builds up to
    // `count` of them now, with those of whatever they can spawn, so that spawning in play
    // builds nothing; returns how many it built.
    int WarmReuse(const Prefab& prefab, int count);
    std::size_t KeptForReuse(const Prefab& prefab) const;
    // The objects of every copy kept for reuse: what spawns in play will show.
    std::vector<const GameObject*> KeptObjects() const;
    // Templates the scene's components named (loaders note them), warmed all at once.
    void NoteSpawnable(const PrefabRef& prefab);
    int WarmSpawnable(int count);

    // Deferred to the end of the frame; children go with their parent.
    void Destroy(GameObject& object);
    void Destroy(Component& component);
    void DestroyImmediate(GameObject& object);

    // Active objects only, in creation order. A name with "/" is a path from a root object.
    GameObject* Find(std::string_view name) const;
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindAllWithTag(std::string_view tag) const;
    // Every object, inactive included.
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
    std::vector<GameObject*> RootObjects() const;
    template <class T> T* FindComponent(bool includeInactive = false) const;
    template <class T> std::vector<T*> FindComponents(bool includeInactive = false) const;

    // Components added inside a batch wake (Awake, OnEnable) when the outermost batch ends,
    // in the order they were added, so they can find each other on creation.
    void BeginBuild() { ++building_; }
    void EndBuild();
    bool building() const { return building_ > 0; }

    // Behaviours in wake order (engine iteration).
    const std::vector<Behaviour*>& behaviours() const { return behaviours_; }
    // Changes whenever behaviours() gains or loses an entry; unique across scenes, so a
    // list derived from it stays valid while the stamp is unchanged.
    std::uint64_t behavioursStamp() const { return behavioursStamp_; }
    // Counts removals from behaviours(): a pass over a derived list that sees it change
    // must not touch the entries it still holds.
    std::uint64_t behavioursRemoved() const { return behavioursRemoved_; }

    // The per-frame hooks' lists (0 FixedUpdate, 1 Update, 2 LateUpdate): the live
    // behaviours not known to lack that hook, in the order of behaviours(). Kept up to date
    // as behaviours change liveness, so a frame walks only who may have work there.
    struct HookEntry {
        Behaviour* behaviour;
        void (*call)(Behaviour&); // its hook (Behaviour::hookCalls)
        std::uint64_t order;      // the behaviour's rank in behaviours()
    };
    // Drops the entries found idle since the last pass and starts a pass over hook `hook`.
    inline const std::vector<HookEntry>& BeginHookPass(int hook);
    void EndHookPass() { hookPass_ = false; }
    // The index in behaviours() that the behaviour of rank `order` had when the pass began,
    // even after removals during the pass.
    std::size_t IndexAtPassStart(std::uint64_t order) const;
    // Called by a behaviour of this scene whose liveness just changed.
    void HookLiveChanged(Behaviour& b);
    // Called by a live behaviour of this scene that just left or joined hook `hook`.
    void HookMembershipChanged(Behaviour& b, int hook);

    // Called by the engine.
    // Once the scene has loaded and woken: what waits under inactive objects makes room for
    // its first use in play (Component::ReserveForPlay).
    void ReserveForPlay();
    void Register(Component& c);
    void FlushDestroyed();
    void DestroyAll();
    // Moves a root object and its children into another scene (survival across loads).
    void MoveTo(GameObject& root, Scene& target);
    void Wake(Behaviour& b);

private:
    friend class ObjectReuse;
    std::string name_, path_;
    int buildIndex_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Behaviour*> behaviours_;
    std::uint64_t behavioursStamp_ = 0, behavioursRemoved_ = 0;
    void BehavioursAdded();
    void BehavioursRemoved();
    void Append(Behaviour& b);
    void NoteRemoved(const Behaviour& b);
    void HookErase(const Behaviour& b);
    void DropIdle(int hook);
    std::uint64_t nextOrder_ = 0;
    std::vector<HookEntry> hooks_[3];
    unsigned hooksIdleSeen_[3] = {0, 0, 0};
    // Ranks of behaviours removed while a hook pass runs over this scene.
    bool hookPass_ = false;
    int passHook_ = 0; // the hook of that pass
    std::vector<std::uint64_t> removedInPass_;
    std::vector<Behaviour*> pendingWake_;
    std::vector<GameObject*> pendingDestroy_;
    std::vector<Component*> pendingDestroyComponents_;
    int building_ = 0;
    std::unique_ptr<ObjectReuse> reuse_;
    static void Teardown(Behaviour& b);
};

} // namespace lb

#include "platform/GameObject.hpp"

namespace lb {
// Once a frame per hook and scene; most passes find nothing new to drop.
const std::vector<Scene::HookEntry>& Scene::BeginHookPass(int hook) {
    if (hooksIdleSeen_[hook] != Behaviour::idleFound_[hook]) [[unlikely]]
        DropIdle(hook);
    hookPass_ = true;
    passHook_ = hook;
    removedInPass_.clear();
    return hooks_[hook];
}

template <class T> T* Scene::FindComponent(bool includeInactive) const {
    for (const auto& o : objects_) {
        if (!includeInactive && !o->activeInHierarchy()) continue;
        if (T* c = o->GetComponent<T>()) return c;
    }
    return nullptr;
}
template <class T> std::vector<T*> Scene::FindComponents(bool includeInactive) const {
    std::vector<T*> out;
    for (const auto& o : objects_) {
        if (!includeInactive && !o->activeInHierarchy()) continue;
        for (T* c : o->GetComponents<T>()) out.push_back(c);
    }
    return out;
}
} // namespace lb
