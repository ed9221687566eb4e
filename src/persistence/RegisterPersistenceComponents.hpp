#pragma once

namespace lb {

// Registers the save-file component type ("AccesoFicheros").
void RegisterPersistenceComponents();

} // namespace lb
