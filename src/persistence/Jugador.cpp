#include "persistence/Jugador.hpp"

#include "platform/Engine.hpp"

namespace lb {

namespace {
// A run starts with no current player until one is named, chosen or loaded.
[[maybe_unused]] const bool kJugadorPorRun = (Engine::OnNewRun([] { Jugador::sta_namePlayer.reset(); }), true);
} // namespace

Jugador::Jugador(std::string name, std::int32_t level, std::int32_t score, std::int32_t items, std::int32_t enemies,
                 std::vector<std::int32_t> itemsCompleted)
    : data_{std::move(name), level, score, items, enemies, std::move(itemsCompleted)} {
    sta_namePlayer = data_.name;
}

} // namespace lb
