#pragma once

#include <string>
#include <string_view>

namespace game {

// Reads "MODE,LEVEL,BUS" (mode 1 to 3, level 1 to 11, bus 1 to 6) and writes it into the play
// state the way the menus would: mode 1 picks the day environment, mode 2 the night one, racing
// leaves the draw to the gameplay scene. On a bad value nothing changes and `error` says why.
bool applyStartArgument(std::string_view text, std::string& error);

} // namespace game
