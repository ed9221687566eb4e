#include "platform/Object.hpp"

#include "platform/ObjectReuse.hpp"
#include "platform/RoutineFramePool.hpp"

namespace lb {

namespace {
// Hands the token's shared block to the same per-thread free lists as routine frames:
// a block freed when its last handle goes is there for the next object.
template <class T> struct LifeAllocator {
    using value_type = T;
    LifeAllocator() = default;
    template <class U> LifeAllocator(const LifeAllocator<U>&) {}
    T* allocate(std::size_t n) { return static_cast<T*>(RoutineFramePool::Allocate(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { RoutineFramePool::Deallocate(p, n * sizeof(T)); }
    template <class U> bool operator==(const LifeAllocator<U>&) const { return true; }
};
} // namespace

std::shared_ptr<char> Object::NewLife() { return std::allocate_shared<char>(LifeAllocator<char>{}, 0); }

const std::weak_ptr<char>* HandleRebase::LifeOf(const void* p) { return ObjectReuse::LifeOfMember(p); }

} // namespace lb
