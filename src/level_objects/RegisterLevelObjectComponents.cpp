/*
 * Adds the ten level object behaviours to the shared component registry. Each name equals the
 * string its class returns from TypeName, so a renamed class needs both changed together.
 */
#include "level_objects/RegisterLevelObjectComponents.hpp"

#include "level_objects/BarraBateria.hpp"
#include "level_objects/BateriaFin.hpp"
#include "level_objects/Cargador.hpp"
#include "level_objects/CheckPoint.hpp"
#include "level_objects/Disquete.hpp"
#include "level_objects/FinDeNivel.hpp"
#include "level_objects/Item.hpp"
#include "level_objects/Muelle.hpp"
#include "level_objects/Pila.hpp"
#include "level_objects/Plataforma.hpp"
#include "platform/ComponentRegistry.hpp"

namespace lb {

void RegisterLevelObjectComponents() {
    // Bound by reference: plain auto would ask for a copy, and the entries would not reach the
    // shared registry.
    auto& r = ComponentRegistry::Instance();
    r.Add<Cargador>("Cargador");
    r.Add<FinDeNivel>("FinDeNivel");
    r.Add<BateriaFin>("BateriaFin");
    r.Add<Pila>("Pila");
    r.Add<BarraBateria>("BarraBateria");
    r.Add<CheckPoint>("CheckPoint");
    r.Add<Item>("Item");
    r.Add<Disquete>("Disquete");
    r.Add<Muelle>("Muelle");
    r.Add<Plataforma>("Plataforma");
}

} // namespace lb
