/*
 * Adds the AccesoFicheros type to the shared ComponentRegistry under that same name as text.
 */
#include "persistence/RegisterPersistenceComponents.hpp"

#include "persistence/AccesoFicheros.hpp"
#include "platform/ComponentRegistry.hpp"

namespace lb {

void RegisterPersistenceComponents() { ComponentRegistry::Instance().Add<AccesoFicheros>("AccesoFicheros"); }

} // namespace lb
