#pragma once
// Keeps destroyed copies of prefabs for reuse. Shots, sparks and pick-up effects are made
// and destroyed all through play, and building one from its data is hundreds of heap
// allocations. A destroyed copy is kept instead (detached from every system as deletion
// would detach it, its handles expired), and the next Instantiate of the same prefab
// resets it to the values it had when built — every component by copy assignment from a
// copy taken then — and wakes it as a new one.
//
// A copy is kept only when it can be made indistinguishable from a fresh one: every
// component's type has opted in (ComponentReuse), its references all point inside the
// copy, and at its destruction it still has exactly the objects, parents, children and
// components it was built with. Anything else is deleted as before.
#include "platform/Math.hpp"
#include "platform/Prefab.hpp"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace lb {

class Behaviour;
class Component;
class GameObject;
class Object;
class Scene;
class Transform;
struct ComponentReuse;

// One copy of a prefab: what it was when built, and while it waits, the copy itself.
struct ReuseRecord {
    std::uint64_t serial = 0;
    struct Member {
        GameObject* object = nullptr;
        std::weak_ptr<char> life;
        std::string name, tag;
        int layer = 0;
        bool activeSelf = true, activeInHierarchy = true;
        std::shared_ptr<const Prefab> source;
        Transform* parent = nullptr;
        std::vector<Transform*> children;
        Vector3 localPosition, localScale;
        Quaternion localRotation;
        unsigned version = 0;
        std::vector<Component*> components;
    };
    std::vector<Member> members; // in the scene's object order
    struct Part {
        Behaviour* live = nullptr;
        std::unique_ptr<Component> copy;
        const ComponentReuse* reuse = nullptr;
    };
    std::vector<Part> parts; // in the order the scene registered them
    std::vector<std::pair<const void*, const Object*>> byAddress; // sorted
    std::vector<std::unique_ptr<GameObject>> kept; // parallel to members while waiting
    std::size_t keptCount = 0;
};

class ObjectReuse {
public:
    explicit ObjectReuse(Scene& scene);
    ~ObjectReuse();
    ObjectReuse(const ObjectReuse&) = delete;
    ObjectReuse& operator=(const ObjectReuse&) = delete;

    // A copy of the prefab: a kept one reset, or a new one built (inside the scene's build
    // batch either way; the caller places it).
    GameObject* Make(const Prefab& prefab);
    // Builds copies of the prefab, and of what their components can spawn in turn, and
    // keeps them unwoken, up to `count` of each: the first spawns in play then allocate
    // nothing. Returns how many copies it built.
    int Warm(const Prefab& prefab, int count);
    void NoteSpawnable(const PrefabRef& prefab);
    int WarmSpawnable(int count);

    // Called by the scene's end-of-frame removal. Before any object is deleted: finds
    // which destroyed copies can be kept. Then, for each destroyed object in the order
    // deletion would take them: true when it was kept (moved out of `slot`).
    void PrepareKeep(const std::vector<std::unique_ptr<GameObject>>& objects);
    bool Keep(std::unique_ptr<GameObject>& slot);

    // A copy built now for one later use (Scene::PrepareCopy): unwoken, out of the scene
    // and its systems, its references left pending. 0 when the prefab cannot be built ahead.
    std::uint64_t Prepare(const Prefab& prefab);
    // The serial of the prefab a prepared copy was built from; 0 when there is no such copy.
    std::uint64_t PreparedSerial(std::uint64_t id) const;
    // Puts the prepared copy into the scene as a build of this moment would (inside the
    // scene's build batch; the caller places it) and forgets it; null when there is none.
    GameObject* TakePrepared(std::uint64_t id);
    void DropPrepared(std::uint64_t id);

    // Copies of this prefab waiting to be reused.
    std::size_t Kept(const Prefab& prefab) const;
    // Every object of every copy waiting to be reused (unwoken, outside the scene's list).
    void CollectKept(std::vector<const GameObject*>& out) const;
    void Clear();

    // The current life of a member of the copy being reset (see HandleRebase).
    static const std::weak_ptr<char>* LifeOfMember(const void* p);

private:
    struct Pool;
    struct Prepared;
    Pool* PoolOf(const Prefab& prefab, bool create);
    std::unique_ptr<ReuseRecord> Record(GameObject& root, std::size_t firstObject, std::size_t firstBehaviour);
    GameObject* Reset(std::unique_ptr<ReuseRecord> record);
    void Warm(const Prefab& prefab, int count, int depth, int& built);
    static void KeepMember(ReuseRecord& r, std::unique_ptr<GameObject>& slot);

    Scene& scene_;
    std::vector<std::unique_ptr<Pool>> pools_;
    std::vector<ReuseRecord*> collecting_;
    std::vector<PrefabRef> spawnable_;
    std::vector<std::unique_ptr<Prepared>> prepared_;
};

} // namespace lb
