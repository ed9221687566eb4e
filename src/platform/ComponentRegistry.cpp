#include "platform/ComponentRegistry.hpp"

#include "platform/Component.hpp"

namespace lb {

ComponentRegistry& ComponentRegistry::Instance() {
    static ComponentRegistry registry;
    return registry;
}

void ComponentRegistry::Add(std::string name, Factory factory) {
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
