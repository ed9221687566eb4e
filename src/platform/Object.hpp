#pragma once
// Base of scene objects and components, and the non-owning handle that other components
// keep to them. The scene owns every object; a handle becomes empty once its target has
// been destroyed (at the end of the frame in which Destroy was called).
#include <cstdint>
#include <memory>
#include <string>

namespace lb {

class Object {
public:
    Object() : life_(NewLife()) {}
    virtual ~Object() { ++livesEnded_; }

    const std::weak_ptr<char>& LifeToken() const { return weak_; }
    // Set when Destroy has been requested; the object still exists until the frame ends.
    bool DestroyRequested() const { return destroyRequested_; }
    // Counts the lives that ended (objects deleted or renewed for reuse): a raw pointer
    // taken from a handle stays good while this has not moved.
    static std::uint64_t LivesEnded() { return livesEnded_; }

protected:
    // Copies are of values only: a copy is a new object with a life of its own, and
    // assigning keeps the target's identity (its handles and its destroy state). Scenes
    // reset a destroyed object kept for reuse this way.
    Object(const Object&) : life_(NewLife()) {}
    Object& operator=(const Object&) { return *this; }

private:
    friend class Scene;
    friend class GameObject;
    friend class ObjectReuse;
    // Ends the current life: every handle, routine and subscription held for it sees the
    // object as destroyed, while the object itself lives on to be reused.
    void RenewLife() {
        ++livesEnded_;
        life_ = NewLife();
        weak_ = life_;
    }
    // Life tokens come from recycled blocks: objects reused in play get a new one each time.
    static std::shared_ptr<char> NewLife();
    std::shared_ptr<char> life_;
    std::weak_ptr<char> weak_ = life_;
    bool destroyRequested_ = false;
    static inline std::uint64_t livesEnded_ = 0;
};

// While a reused object tree is reset from the copies taken when it was built, handles
// copied from those copies point at the tree's members under their former lives; this
// gives them the members' current ones.
class HandleRebase {
public:
    static bool active() { return active_; }
    // The current life of the tree member at `p`, or null when `p` is not one.
    static const std::weak_ptr<char>* LifeOf(const void* p);

private:
    friend class ObjectReuse;
    static inline bool active_ = false;
};

template <class T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : ptr_(p) {
        if (p) life_ = p->LifeToken();
    }
    Ref(const Ref& o) : ptr_(o.ptr_), life_(o.life_) {
        if (HandleRebase::active()) Rebase();
    }
    Ref(Ref&&) noexcept = default;
    Ref& operator=(const Ref& o) {
        ptr_ = o.ptr_;
        life_ = o.life_;
        if (HandleRebase::active()) Rebase();
        return *this;
    }
    Ref& operator=(Ref&&) noexcept = default;
    template <class U> Ref(const Ref<U>& o) : Ref(static_cast<T*>(o.get())) {}
    T* get() const { return (ptr_ && !life_.expired()) ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const T* p) const { return get() == p; }
    // The address held, alive or not, without asking: only to tell whether the reference
    // was pointed elsewhere, never to reach the object.
    const void* address() const { return ptr_; }
    void reset() {
        ptr_ = nullptr;
        life_.reset();
    }

private:
    void Rebase() {
        if (const std::weak_ptr<char>* now = HandleRebase::LifeOf(static_cast<const void*>(ptr_))) life_ = *now;
    }
    T* ptr_ = nullptr;
    std::weak_ptr<char> life_;
};

} // namespace lb
