#include "persistence/Jugador.hpp"

namespace lb {

Jugador::Jugador(std::string name, std::int32_t level, std::int32_t score, std::int32_t items, std::int32_t enemies,
                 std::vector<std::int32_t> itemsCompleted)
    : data_{std::move(name), level, score, items, enemies, std::move(itemsCompleted)} {
    sta_namePlayer = data_.name;
}

} // namespace lb
