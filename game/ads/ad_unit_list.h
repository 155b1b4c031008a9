#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace game {

// A controller needs at least one unit id; a scene that gives none gets a message and no ads.
bool hasUnitIds(const std::vector<std::string>& ids, std::string_view controller);

} // namespace game
