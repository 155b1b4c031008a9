#pragma once

#include <vector>

#include "engine/core/reflect.h"

namespace game {

class GamePlay;

// What a gameplay scene must give GamePlay so that no level opens empty: a level object for every
// level of every mode, a bus for every bus number, and the panels and button the level flow shows.
// Registered as GamePlay's scene check: `--check-scenes` reports each finding, a load logs it.
void checkGamePlay(const GamePlay& gamePlay, std::vector<engine::FieldProblem>& found);

} // namespace game
