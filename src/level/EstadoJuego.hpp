#pragma once
// The level's game state, as the level controller switches it.
#include <cstdint>

namespace lb {

enum class EstadoJuego : std::int32_t { GameOver = 0, Finalized = 1, ExtraLife = 2 };

} // namespace lb
