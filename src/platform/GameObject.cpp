/*
 * Carries activation, messages and destruction of a scene object through its components and
 * children. SetActive and OnParentChanged both hand the parent's state to RefreshActive, which
 * recomputes the cached activeInHierarchy_ down the subtree and wakes or refreshes the behaviours
 * of objects whose state changed. Attaching a component or destroying an object moves a shared
 * epoch, by which cached hierarchy lookups know they are stale.
 */
#include "platform/GameObject.hpp"

#include "platform/Engine.hpp"
#include "platform/ObjectReuse.hpp"
#include "platform/Scene.hpp"
#include "platform/ScratchList.hpp"

namespace lb {

std::uint64_t LayerValue::epoch_ = 0;
std::uint64_t GameObject::hierarchyEpoch_ = 1; // 0 stays free for "never looked"

GameObject::GameObject(Scene& scene, std::string n) : name(std::move(n)), scene_(&scene) {
    // The Transform is stored directly instead of through Attach, which copies transform_ into
    // each component and so needs it set beforehand.
    auto t = std::make_unique<Transform>();
    transform_ = t.get();
    t->gameObject_ = this;
    t->transform_ = transform_;
    components_.push_back(std::move(t));
}

GameObject::~GameObject() { NoteHierarchyChange(); }

Component* GameObject::Attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    // The back pointers are set before Register, so the scene receives a component that already
    // knows its object.
    raw->gameObject_ = this;
    raw->transform_ = transform_;
    components_.push_back(std::move(c));
    NoteHierarchyChange();
    scene_->Register(*raw);
    return raw;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    const Transform* p = transform_->parent();
    RefreshActive(p ? p->gameObject().activeInHierarchy() : true);
}

void GameObject::RefreshActive(bool parentActive) {
    // An object with activeSelf_ true under an inactive parent gets false here, and comes back by
    // itself once the parent is active again.
    const bool now = parentActive && activeSelf_;
    const bool changed = now != activeInHierarchy_;
    activeInHierarchy_ = now;
    if (changed) {
        for (auto& c : components_) {
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) {
                if (now && !b->awoken_) {
                    // First activation wakes it: Awake, then OnEnable through RefreshLive.
                    if (scene_->building()) continue;
                    scene_->Wake(*b);
                    continue;
                }
                if (!now) b->StopAllRoutines();
                b->RefreshLive();
            }
        }
    }
    // Children from a copy of the list (callbacks may reparent), kept in a scratch list so
    // showing or hiding a panel allocates nothing.
    ScratchList<Transform*> kids;
    kids->assign(transform_->children().begin(), transform_->children().end());
    // Runs even when this object's own state did not change; a child that is unchanged too just
    // passes the call further down.
    for (Transform* child : *kids) child->gameObject().RefreshActive(now);
}

void GameObject::OnParentChanged() {
    const Transform* p = transform_->parent();
    RefreshActive(p ? p->gameObject().activeInHierarchy() : true);
}

void GameObject::VisitHierarchy(bool includeInactive, const std::function<bool(const GameObject&)>& fn) const {
    if (!includeInactive && !activeInHierarchy_) return;
    // Iterative depth-first walk in hierarchy order; stops when fn returns false.
    ScratchList<const Transform*> stackList;
    std::vector<const Transform*>& stack = *stackList;
    stack.push_back(transform_);
    while (!stack.empty()) {
        const Transform* t = stack.back();
        stack.pop_back();
        const GameObject& g = t->gameObject();
        if (!includeInactive && !g.activeInHierarchy_) continue;
        if (!fn(g)) return;
        const auto& kids = t->children();
        // Pushed last to first, so children 1, 2, 3 are popped as 1, 2, 3, and the whole subtree
        // of 1 is visited before 2.
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(*it);
    }
}

bool GameObject::SendMessage(std::string_view method, const std::any& arg) {
    if (!activeInHierarchy_) return false;
    bool any = false;
    // Indexed, with the size read again each round, because a called method may add components and
    // reallocate the list. CallMethod stands left of the ||, so later behaviours are still called
    // after one has answered.
    for (size_t i = 0; i < components_.size(); ++i)
        if (auto* b = dynamic_cast<Behaviour*>(components_[i].get())) any = b->CallMethod(method, arg) || any;
    return any;
}

// Only sets flags on the object, its components and its descendants; nothing is freed here. An
// object already marked returns at once without visiting its children again.
void GameObject::MarkDestroy() {
    if (destroyRequested_) return;
    destroyRequested_ = true;
    for (auto& c : components_) c->destroyRequested_ = true;
    for (Transform* child : transform_->children()) child->gameObject().MarkDestroy();
}

} // namespace lb
