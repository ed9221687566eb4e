/*
 * Adds both localisation components to the shared ComponentRegistry, each under the same string
 * that its TypeName method returns.
 */
#include "localisation/RegisterLocalisationComponents.hpp"

#include "localisation/AsignadorTextos.hpp"
#include "localisation/ControladorDiccionarios.hpp"
#include "platform/ComponentRegistry.hpp"

namespace lb {

void RegisterLocalisationComponents() {
    auto& registry = ComponentRegistry::Instance();
    registry.Add<AsignadorTextos>("AsignadorTextos");
    registry.Add<ControladorDiccionarios>("ControladorDiccionarios");
}

} // namespace lb
