#pragma once
// Position, rotation (a quaternion) and scale, local to the parent, with the parent/child
// hierarchy. World values are computed on demand from the chain of parents.
#include "platform/Component.hpp"
#include "platform/Math.hpp"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace lb {

class Transform final : public Component {
public:
    // Local values.
    Vector3 localPosition() const { return localPosition_; }
    Quaternion localRotation() const { return localRotation_; }
    Vector3 localScale() const { return localScale_; }
    void SetLocalPosition(Vector3 p);
    void SetLocalRotation(Quaternion q);
    void SetLocalScale(Vector3 s);

    // World values.
    Vector3 position() const { return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_; }
    Quaternion rotation() const;
    Vector3 lossyScale() const;
    void SetPosition(Vector3 p);
    void SetRotation(Quaternion q);
    Vector3 right() const { return rotation() * Vector3{1, 0, 0}; }
    Vector3 up() const { return rotation() * Vector3{0, 1, 0}; }
    Vector3 TransformPoint(Vector3 local) const {
        for (const Transform* t = this; t; t = t->parent_)
            local = t->localRotation_ * Vector3::Scale(local, t->localScale_) + t->localPosition_;
        return local;
    }
    // TransformPoint of each point, in one walk up the chain (the same arithmetic per point).
    template <std::size_t N> void TransformPoints(Vector3 (&points)[N]) const {
        for (const Transform* t = this; t; t = t->parent_)
            for (Vector3& p : points) p = t->localRotation_ * Vector3::Scale(p, t->localScale_) + t->localPosition_;
    }
    Vector3 InverseTransformPoint(Vector3 world) const;

    // Turns by the given Euler angles (degrees) about the object's own axes (applied after
    // the current rotation), or about the world axes.
    void Rotate(Vector3 eulerDegrees, bool worldSpace = false);
    void Translate(Vector3 delta) { SetPosition(position() + delta); }
    // True when the world right axis points to -x: the object faces the other way.
    bool FacesLeft() const { return right().x < 0; }

    // Hierarchy.
    Transform* parent() const { return parent_; }
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int i) const { return children_.at(static_cast<size_t>(i)); }
    const std::vector<Transform*>& children() const { return children_; }
    // Room for children to come (a rider taken on in play), so taking them on allocates nothing.
    void ReserveChildren(int more) { children_.reserve(children_.size() + static_cast<size_t>(more > 0 ? more : 0)); }
    // Child path lookup ("Panel/TxtTitulo"), inactive children included.
    Transform* Find(std::string_view path) const;
    // The first descendant with this name, depth first in hierarchy order (inactive included).
    Transform* FindDeep(std::string_view name) const;
    Transform* root();
    bool IsChildOf(const Transform* other) const;
    int GetSiblingIndex() const;

    // Counts every change to this transform's own local values; physics uses it to know
    // when game code moved an object by hand.
    unsigned version() const { return version_; }
    // Changes whenever the world pose may have changed: its own local values, its parent
    // link, or any of these on an ancestor. Stamps are unique across all transforms, so a
    // cached world value stays valid while the stamp it was computed at is unchanged.
    // A move only marks what is below it stale; a stale transform takes its new stamp when
    // it is next asked, so a canvas that follows the camera costs nothing per widget while
    // nobody looks at the widgets.
    std::uint64_t worldStamp() const {
        if (stale_) Restamp();
        return worldStamp_;
    }
    // A cache of many things that do not move marks their transforms watched; any world
    // change of a watched transform (its own or an ancestor's) counts in one number shared
    // by all, so the cache checks that number each frame instead of every stamp. A watcher
    // that may outlive its transform may leave without Unwatch: the count then only errs
    // on the side of changes.
    void Watch() const;
    void Unwatch() const {
        if (watchers_ > 0) --watchers_;
    }
    static std::uint64_t watchedChanges() { return watchedChanges_; }

private:
    friend class GameObject;
    // Its own world pose changed: a new stamp now, and everything below is stale.
    void TouchWorld();
    // An ancestor's world pose changed.
    void MarkStale();
    void MarkChildrenStale();
    void Restamp() const;
    // Stale transforms have only stale ones below them (so a move may stop at one already
    // stale): before one takes a stamp of its own, its stale ancestors take theirs.
    void RestampAncestors() const;
    void MarkWatchedUp() const;
    // Put back as it was made (reuse): a new stamp on the next ask, whatever its parent.
    void RenewStamp() {
        worldStamp_ = NextStamp();
        stale_ = true;
        childrenStale_ = false;
        if (watchedBelow_) MarkWatchedUp();
    }
    friend class Scene;
    friend class ObjectReuse;
    Vector3 localPosition_{};
    Quaternion localRotation_{};
    Vector3 localScale_{1, 1, 1};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    unsigned version_ = 0;
    mutable std::uint64_t worldStamp_ = NextStamp();
    mutable bool stale_ = false;
    // Every child is stale (so everything below): set when they were all marked, cleared
    // when one takes a stamp of its own.
    mutable bool childrenStale_ = false;
    // Set on a watched transform and every ancestor it has had since: a move walks on below
    // a stale transform only where something may be watched. Never cleared (a transform
    // that was watched once may be walked for nothing, never missed).
    mutable bool watchedBelow_ = false;
    mutable unsigned watchers_ = 0;
    static std::uint64_t watchedChanges_;
    static std::uint64_t lastStamp_;
    // Inline: a move hands out one per transform below it.
    static std::uint64_t NextStamp() { return ++lastStamp_; }
};

} // namespace lb
