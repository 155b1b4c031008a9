#include "game/world/checkPoints.h"

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "game/state/GameManager.h"

namespace game {

void checkPoints::onTriggerEnter(engine::Collider& other) {
    // Only the player's bus moves the respawn point, never the opponent.
    if (!other.gameObject().compareTag("Player")) return;
    auto* registry = GameManager::instance.get();
    if (!registry || !registry->currentlevel) return;
    registry->currentlevel->moveRespawnPoint(resetPosition);
}

void checkPoints::reflect(engine::Reflector<checkPoints>& r) { r.field("resetPosition", &checkPoints::resetPosition); }

} // namespace game
