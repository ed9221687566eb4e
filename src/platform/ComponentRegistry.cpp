/*
 * Maps type names to factories, and separately maps exact C++ types to the data needed to reuse
 * their components. Add fills both lists and the other methods search them linearly, so lookups by
 * name see the latest factory registered under it.
 */
#include "platform/ComponentRegistry.hpp"

#include "platform/Component.hpp"

namespace lb {

ComponentRegistry& ComponentRegistry::Instance() {
    static ComponentRegistry registry;
    return registry;
}

// Registering a name again replaces its factory and flag but keeps its position, which Names()
// reports. Reuse data is kept once per type, the first one given, so two names for one type share
// it; a null type adds none.
void ComponentRegistry::Add(std::string name, Factory factory, ComponentReuse reuse, bool buildsAhead) {
    if (reuse.type) {
        bool known = false;
        for (const ComponentReuse& r : reusable_) known = known || *r.type == *reuse.type;
        if (!known) reusable_.push_back(reuse);
    }
    for (Entry& e : entries_) {
        if (e.name == name) {
            e.factory = std::move(factory);
            e.buildsAhead = buildsAhead;
            return;
        }
    }
    entries_.push_back({std::move(name), std::move(factory), buildsAhead});
}

std::unique_ptr<Component> ComponentRegistry::Create(std::string_view name) const {
    for (const Entry& e : entries_)
        if (e.name == name) return e.factory();
    return nullptr;
}

// typeid yields the object's dynamic type, so a derived component does not match its base's entry.
// The pointer goes into reusable_, so a later Add that grows the list invalidates it.
const ComponentReuse* ComponentRegistry::ReuseOf(const Component& c) const {
    const std::type_info& type = typeid(c);
    for (const ComponentReuse& r : reusable_)
        if (*r.type == type) return &r;
    return nullptr;
}

bool ComponentRegistry::Has(std::string_view name) const {
    for (const Entry& e : entries_)
        if (e.name == name) return true;
    return false;
}

bool ComponentRegistry::BuildsAhead(std::string_view name) const {
    for (const Entry& e : entries_)
        if (e.name == name) return e.buildsAhead;
    return false;
}

std::vector<std::string> ComponentRegistry::Names() const {
    std::vector<std::string> out;
    for (const Entry& e : entries_) out.push_back(e.name);
    return out;
}

} // namespace lb
