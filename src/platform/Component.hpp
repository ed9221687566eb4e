#pragma once
// Components live on scene objects. Component is the bare base (Transform is one);
// Behaviour adds the enabled flag, the engine callbacks, timed routines, named methods
// and delayed calls, and is the base of every game component.
#include "platform/Object.hpp"

#include <string_view>

namespace lb {

class Behaviour;
class GameObject;
class Transform;
class Fields;

class Component : public Object {
public:
    GameObject& gameObject() const { return *gameObject_; }
    // Kept beside the object: game code asks for it everywhere, every frame.
    Transform& transform() const { return *transform_; }
    const std::string& name() const;
    const std::string& tag() const;
    bool CompareTag(std::string_view t) const;

    // Registered component type name ("LevelManager"); empty for unregistered types.
    virtual std::string_view TypeName() const { return {}; }
    // Reads the values a level designer set on this component in a content file. Missing
    // fields keep the defaults written beside each field. Called before Awake.
    virtual void Load(Fields&) {}

    template <class T> T* GetComponent() const;

    // This component as a behaviour, or null (a transform): what an event sent to every
    // component of an object asks of each one, far cheaper than a cast.
    virtual Behaviour* AsBehaviour() { return nullptr; }

    // A destroyed object of a prefab may be kept and reset for the next copy instead of
    // being deleted (see ObjectReuse): these stand in for what a reusable type's destructor
    // and constructor do towards engine systems.
    virtual void LeaveSystemsForReuse() {}
    virtual void RejoinSystemsOnReuse() {}
    // On copies built ahead of play (warmed), and on a loaded scene's components that have
    // not woken (under inactive objects): makes room for what their first use grows, so
    // that it allocates nothing either. Values stay as they are.
    virtual void ReserveForPlay() {}

private:
    friend class GameObject;
    GameObject* gameObject_ = nullptr;
    Transform* transform_ = nullptr; // the object's, fixed for its life
};

} // namespace lb
