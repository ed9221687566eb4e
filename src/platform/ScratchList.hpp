#pragma once
// A list borrowed for the length of a scope from a per-thread pool of lists that keep
// their capacity: code that needs a temporary list every frame (the UI's pointer events,
// hit tests, hover chains) stops allocating once the lists have grown to the sizes a
// frame needs. Borrowing nests (a handler that borrows while its caller holds one gets
// another list), so it is safe in re-entrant code; a borrowed list is cleared first.
//
//   ScratchList<GameObject*> chain;
//   chain->push_back(g);
//   for (GameObject* o : *chain) ...
#include <memory>
#include <vector>

namespace lb {

template <class T> class ScratchList {
public:
    ScratchList() : list_(Take()) { list_->clear(); }
    ~ScratchList() { Give(std::move(list_)); }
    ScratchList(const ScratchList&) = delete;
    ScratchList& operator=(const ScratchList&) = delete;

    std::vector<T>& operator*() { return *list_; }
    std::vector<T>* operator->() { return list_.get(); }
    const std::vector<T>& operator*() const { return *list_; }
    const std::vector<T>* operator->() const { return list_.get(); }

    // Lists waiting in this thread's pool of this element type (tests).
    static std::size_t Pooled() { return Pool().size(); }

private:
    using List = std::unique_ptr<std::vector<T>>;
    static constexpr std::size_t kStartRoom = 32;
    static std::vector<List>& Pool() {
        thread_local std::vector<List> pool;
        return pool;
    }
    static List Take() {
        auto& pool = Pool();
        if (pool.empty()) {
            // Lists change hands as borrowing nests differently, so any of them may serve a
            // frame's usual sizes: each starts with room for them instead of growing later.
            auto l = std::make_unique<std::vector<T>>();
            l->reserve(kStartRoom);
            return l;
        }
        List l = std::move(pool.back());
        pool.pop_back();
        return l;
    }
    static void Give(List l) {
        l->clear();
        Pool().push_back(std::move(l));
    }
    List list_;
};

} // namespace lb
