/*
 * Adds LevelManager and EstadistJuego to the shared component registry, each under a string equal
 * to its class name.
 */
#include "level/RegisterLevelComponents.hpp"

#include "level/LevelManager.hpp"
#include "level/EstadistJuego.hpp"
#include "platform/ComponentRegistry.hpp"

namespace lb {

void RegisterLevelComponents() {
    auto& r = ComponentRegistry::Instance();
    r.Add<LevelManager>("LevelManager");
    r.Add<EstadistJuego>("EstadistJuego");
}

} // namespace lb
