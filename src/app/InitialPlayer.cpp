#include "app/InitialPlayer.hpp"

namespace lb {

namespace {
std::string& Stored() {
    static std::string name;
    return name;
}
} // namespace

void SetInitialPlayerName(std::string name) {
    Stored() = std::move(name);
}
const std::string& InitialPlayerName() {
    return Stored();
}

} // namespace lb
