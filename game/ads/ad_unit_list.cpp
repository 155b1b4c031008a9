/*
 * Lets a controller start only when its unit id list has an entry, without reading the entries.
 */
#include "game/ads/ad_unit_list.h"

#include "engine/core/console.h"

namespace game {

bool hasUnitIds(const std::vector<std::string>& ids, std::string_view controller) {
    if (!ids.empty()) return true;
    engine::Console::log(std::string(controller) + ": the unit id list is empty; this ad format stays off");
    return false;
}

} // namespace game
