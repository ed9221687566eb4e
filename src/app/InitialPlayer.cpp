#include "app/InitialPlayer.hpp"

#include "persistence/Jugador.hpp"

namespace lb {

namespace {
std::string& Stored() {
    static std::string name;
    return name;
}
} // namespace

void SetInitialPlayerName(std::string name) {
    // The current player is the one the end-of-level screen saves to.
    if (!name.empty()) Jugador::sta_namePlayer = name;
    Stored() = std::move(name);
}
const std::string& InitialPlayerName() {
    return Stored();
}

} // namespace lb
