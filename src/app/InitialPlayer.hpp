#pragma once
// The player name given on the command line (--player). The profile code takes it as the
// current player name when the game starts; empty when none was given.
#include <string>

namespace lb {

void SetInitialPlayerName(std::string name);
const std::string& InitialPlayerName();

} // namespace lb
