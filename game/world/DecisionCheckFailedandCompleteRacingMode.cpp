/*
 * Ends the race the moment its object is enabled, so the registry's `isComplete` must be settled
 * before that.
 */
#include "game/world/DecisionCheckFailedandCompleteRacingMode.h"

#include "game/state/GameManager.h"

namespace game {

void DecisionCheckFailedandCompleteRacingMode::onEnable() {
    auto* registry = GameManager::instance.get();
    if (!registry || !registry->gameplay) return;
    if (registry->isComplete) registry->gameplay->winGame();
    else registry->gameplay->FailedGame();
}

} // namespace game
