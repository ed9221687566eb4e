#pragma once
// Component types by name, so content files can name them ("LevelManager",
// "SpriteRenderer"). Each subsystem registers its types from one function of its own
// (RegisterPhysicsComponents, ...); the program calls them all (app/RegisterAllComponents).
#include "platform/Behaviour.hpp"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace lb {

class Component;

// How a destroyed component of a reusable type is reset and used again (see ObjectReuse).
// A type opts in by naming itself `using ReusableAs = Type;` once every value it holds is
// restored by copy assignment from the copy taken when it was built, and whatever its
// constructor and destructor do towards engine systems is mirrored by
// RejoinSystemsOnReuse/LeaveSystemsForReuse. A derived type does not inherit the opt-in.
struct ComponentReuse {
    const std::type_info* type = nullptr;
    std::unique_ptr<Component> (*clone)(const Component&) = nullptr;
    void (*assign)(Component&, const Component&) = nullptr;
};

// A copy may also be built ahead of its use and handed out later as if built then
// (Scene::PrepareCopy). A type allows it by naming itself `using BuildsAheadAs = Type;`
// when its constructor and Load only set its own values: no random draw, no notification,
// no system joined other than what RejoinSystemsOnReuse/LeaveSystemsForReuse mirror.
// Reusable types qualify as they are: their Load reads values only, and their
// constructors' joins are mirrored already.
class ComponentRegistry {
public:
    using Factory = std::function<std::unique_ptr<Component>()>;
    static ComponentRegistry& Instance();

    void Add(std::string name, Factory factory, ComponentReuse reuse = {}, bool buildsAhead = false);
    template <class T> void Add(std::string name) {
        bool buildsAhead = false;
        if constexpr (requires { typename T::BuildsAheadAs; })
            buildsAhead = std::is_same_v<typename T::BuildsAheadAs, T>;
        ComponentReuse reuse;
        if constexpr (requires { typename T::ReusableAs; }) {
            if constexpr (std::is_same_v<typename T::ReusableAs, T>) {
                reuse.type = &typeid(T);
                reuse.clone = [](const Component& c) {
                    return std::unique_ptr<Component>(std::make_unique<T>(static_cast<const T&>(c)));
                };
                reuse.assign = [](Component& to, const Component& from) {
                    static_cast<T&>(to) = static_cast<const T&>(from);
                };
            }
        }
        Add(std::move(name), [] {
            auto made = std::make_unique<T>();
            Behaviour::NoteType(*made);
            return std::unique_ptr<Component>(std::move(made));
        }, reuse, buildsAhead || reuse.type != nullptr);
    }
    // The reuse of this component's exact type; null when the type has not opted in.
    const ComponentReuse* ReuseOf(const Component& c) const;
    // Null when the name is unknown.
    std::unique_ptr<Component> Create(std::string_view name) const;
    bool Has(std::string_view name) const;
    // Whether copies with this type may be built ahead of their use (above).
    bool BuildsAhead(std::string_view name) const;
    std::vector<std::string> Names() const;

private:
    struct Entry {
        std::string name;
        Factory factory;
        bool buildsAhead = false;
    };
    std::vector<Entry> entries_;
    std::vector<ComponentReuse> reusable_;
};

} // namespace lb
