#include "platform/ComponentRegistry.hpp"

#include "platform/Component.hpp"

namespace lb {

ComponentRegistry& ComponentRegistry::Instance() {
    static ComponentRegistry registry;
    return registry;
}

void ComponentRegistry::Add(std::string name, Factory factory, ComponentReuse reuse) {
    if (reuse.type) {
        bool known = false;
        for (const ComponentReuse& r : reusable_) known = known || *r.type == *reuse.type;
        if (!known) reusable_.push_back(reuse);
    }
    for (auto& [n, f] : entries_) {
        if (n == name) {
            f = std::move(factory);
            return;
        }
    }
    entries_.emplace_back(std::move(name), std::move(factory));
}

std::unique_ptr<Component> ComponentRegistry::Create(std::string_view name) const {
    for (const auto& [n, f] : entries_)
        if (n == name) return f();
    return nullptr;
}

const ComponentReuse* ComponentRegistry::ReuseOf(const Component& c) const {
    const std::type_info& type = typeid(c);
    for (const ComponentReuse& r : reusable_)
        if (*r.type == type) return &r;
    return nullptr;
}

bool ComponentRegistry::Has(std::string_view name) const {
    for (const auto& e : entries_)
        if (e.first == name) return true;
    return false;
}

std::vector<std::string> ComponentRegistry::Names() const {
    std::vector<std::string> out;
    for (const auto& e : entries_) out.push_back(e.first);
    return out;
}

} // namespace lb
