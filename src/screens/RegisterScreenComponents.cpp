#include "screens/RegisterScreenComponents.hpp"

#include "platform/ComponentRegistry.hpp"
#include "screens/Mensajes.hpp"
#include "screens/MenuFinNivel.hpp"

namespace lb {

void RegisterScreenComponents() {
    auto& r = ComponentRegistry::Instance();
    r.Add<MenuFinNivel>("MenuFinNivel");
    r.Add<Mensajes>("Mensajes");
}

} // namespace lb
