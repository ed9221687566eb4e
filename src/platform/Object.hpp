#pragma once
// Base of scene objects and components, and the non-owning handle that other components
// keep to them. The scene owns every object; a handle becomes empty once its target has
// been destroyed (at the end of the frame in which Destroy was called).
#include <memory>
#include <string>

namespace lb {

class Object {
public:
    Object() : life_(std::make_shared<char>(0)) {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;

    const std::weak_ptr<char>& LifeToken() const { return weak_; }
    // Set when Destroy has been requested; the object still exists until the frame ends.
    bool DestroyRequested() const { return destroyRequested_; }

private:
    friend class Scene;
    friend class GameObject;
    std::shared_ptr<char> life_;
    std::weak_ptr<char> weak_ = life_;
    bool destroyRequested_ = false;
};

template <class T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : ptr_(p) {
        if (p) life_ = p->LifeToken();
    }
    template <class U> Ref(const Ref<U>& o) : Ref(static_cast<T*>(o.get())) {}
    T* get() const { return (ptr_ && !life_.expired()) ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const T* p) const { return get() == p; }
    void reset() {
        ptr_ = nullptr;
        life_.reset();
    }

private:
    T* ptr_ = nullptr;
    std::weak_ptr<char> life_;
};

} // namespace lb
