/*
 * Keeps a local pose and a place in the hierarchy, and works out world rotation, scale and inverse
 * points by recursing through the parents. World setters convert their value into the parent's
 * space and go through the local setters, which raise version_ and call TouchWorld. That stamps
 * the moved transform at once but only flags its descendants stale; Restamp settles a flag later,
 * when a stamp is asked for. Stamps come from one counter shared by all transforms.
 */
#include "platform/Transform.hpp"

#include "platform/GameObject.hpp"

#include <algorithm>

namespace lb {

std::uint64_t Transform::watchedChanges_ = 0;
std::uint64_t Transform::lastStamp_ = 0;

void Transform::TouchWorld() {
    // Were a stale parent left stale above a freshly stamped child, the next move higher up would
    // stop at that parent and the child would keep an outdated stamp.
    RestampAncestors();
    worldStamp_ = NextStamp();
    stale_ = false;
    if (parent_) parent_->childrenStale_ = false;
    if (watchers_ != 0) ++watchedChanges_;
    MarkChildrenStale();
}

void Transform::MarkStale() {
    // Every watched one below counts, as if each had been stamped now.
    if (watchers_ != 0) ++watchedChanges_;
    if (stale_ && !watchedBelow_) return; // all below is stale already
    stale_ = true;
    MarkChildrenStale();
}

void Transform::MarkChildrenStale() {
    // A canvas that moves every frame with nobody looking at its widgets stops here.
    if (childrenStale_ && !watchedBelow_) return;
    for (Transform* c : children_) c->MarkStale();
    childrenStale_ = true;
}

void Transform::Restamp() const {
    RestampAncestors();
    worldStamp_ = NextStamp();
    stale_ = false;
    if (parent_) parent_->childrenStale_ = false;
}

void Transform::RestampAncestors() const {
    // Restamp calls back here, so the topmost stale ancestor is stamped first; the climb ends at
    // the first parent that is not stale.
    if (parent_ && parent_->stale_) parent_->Restamp();
}

void Transform::Watch() const {
    ++watchers_;
    MarkWatchedUp();
}

void Transform::MarkWatchedUp() const {
    // All the way up: a link put back by reuse may have skipped the marking.
    for (const Transform* t = this; t; t = t->parent_) t->watchedBelow_ = true;
}

void Transform::SetLocalPosition(Vector3 p) {
    localPosition_ = p;
    ++version_;
    TouchWorld();
}
void Transform::SetLocalRotation(Quaternion q) {
    localRotation_ = q.Normalized();
    ++version_;
    TouchWorld();
}
void Transform::SetLocalScale(Vector3 s) {
    localScale_ = s;
    ++version_;
    TouchWorld();
}


Quaternion Transform::rotation() const {
    if (!parent_) return localRotation_;
    return parent_->rotation() * localRotation_;
}

Vector3 Transform::lossyScale() const {
    if (!parent_) return localScale_;
    // A plain product per axis that ignores rotation: a parent's (2,1,1) and a local (3,1,1) give
    // (6,1,1).
    return Vector3::Scale(parent_->lossyScale(), localScale_);
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    // Undoes TransformPoint from the root down: subtract position, unrotate, divide by scale. With
    // position 10, scale 2 and no rotation, world x 14 becomes (14 - 10) / 2 = 2.
    Vector3 p = parent_ ? parent_->InverseTransformPoint(world) : world;
    p = localRotation_.Inverse() * (p - localPosition_);
    auto safeDiv = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
    return {safeDiv(p.x, localScale_.x), safeDiv(p.y, localScale_.y), safeDiv(p.z, localScale_.z)};
}

void Transform::SetPosition(Vector3 p) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

void Transform::SetRotation(Quaternion q) {
    SetLocalRotation(parent_ ? parent_->rotation().Inverse() * q : q);
}

void Transform::Rotate(Vector3 e, bool worldSpace) {
    const Quaternion d = Quaternion::Euler(e.x, e.y, e.z);
    if (worldSpace) SetRotation(d * rotation());
    else SetLocalRotation(localRotation_ * d);
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    // Hanging a transform below itself or a descendant would close a loop, and the walks up the
    // parents would not end.
    if (parent == parent_ || parent == this || (parent && parent->IsChildOf(this))) return;
    // World values are read through the parent chain, so they must be taken before the link
    // changes.
    const Vector3 wp = position();
    const Quaternion wr = rotation();
    const Vector3 ws = lossyScale();
    if (parent_) {
        auto& sib = parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    }
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    if (watchedBelow_) MarkWatchedUp();
    GameObject::NoteHierarchyChange();
    if (worldPositionStays) {
        SetRotation(wr);
        SetPosition(wp);
        // A world scale of 6 under a parent scale of 3 becomes a local 2; an axis the parent
        // flattens to 0 gets 0.
        const Vector3 ps = parent_ ? parent_->lossyScale() : Vector3::One();
        auto safeDiv = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
        SetLocalScale({safeDiv(ws.x, ps.x), safeDiv(ws.y, ps.y), safeDiv(ws.z, ps.z)});
    }
    ++version_;
    // Needed even when no setter ran above. It also clears the new parent's childrenStale_, which
    // could otherwise hide this child from the next move.
    TouchWorld();
    gameObject().OnParentChanged();
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    // An empty path returns this transform. Each level takes the first child of that name and does
    // not go back to try a namesake.
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : cur->children_) {
            if (c->gameObject().name == part) {
                next = c;
                break;
            }
        }
        if (!next) return nullptr;
        cur = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(cur);
}

Transform* Transform::FindDeep(std::string_view name) const {
    for (Transform* c : children_) {
        if (c->gameObject().name == name) return c;
        if (Transform* t = c->FindDeep(name)) return t;
    }
    return nullptr;
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

bool Transform::IsChildOf(const Transform* other) const {
    // The walk starts at this transform, so it counts as its own child.
    for (const Transform* t = this; t; t = t->parent_)
        if (t == other) return true;
    return false;
}

int Transform::GetSiblingIndex() const {
    // A root also answers 0, the same as a first child.
    if (!parent_) return 0;
    const auto& sib = parent_->children_;
    return static_cast<int>(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

} // namespace lb
