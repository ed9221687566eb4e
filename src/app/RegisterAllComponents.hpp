#pragma once
// The one place that knows every subsystem, engine and game alike: it fills the engine's
// ComponentRegistry so content files can name any component type. It lives with the
// program, not in the engine layer, so the engine never includes a game folder.

namespace lb {

// Registers every engine and game component type (idempotent).
void RegisterAllComponents();

} // namespace lb
