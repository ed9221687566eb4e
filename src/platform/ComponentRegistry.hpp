#pragma once
// Component types by name, so content files can name them ("LevelManager",
// "SpriteRenderer"). Each subsystem registers its types from one function of its own
// (RegisterPhysicsComponents, ...); the program calls them all (app/RegisterAllComponents).
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace lb {

class Component;

class ComponentRegistry {
public:
    using Factory = std::function<std::unique_ptr<Component>()>;
    static ComponentRegistry& Instance();

    void Add(std::string name, Factory factory);
    template <class T> void Add(std::string name) {
        Add(std::move(name), [] { return std::unique_ptr<Component>(std::make_unique<T>()); });
    }
    // Null when the name is unknown.
    std::unique_ptr<Component> Create(std::string_view name) const;
    bool Has(std::string_view name) const;
    std::vector<std::string> Names() const;

private:
    std::vector<std::pair<std::string, Factory>> entries_;
};

} // namespace lb
