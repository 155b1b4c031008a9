#include "game/world/PlayerController.h"

#include "engine/core/game_object.h"
#include "engine/physics/rigidbody.h"
#include "engine/vehicle/path_follower.h"
#include "game/state/GameManager.h"

namespace game {

void PlayerController::onEnable() {
    if (isOpponentjustforRaceMode) enableDisablePathFollower(false);
    if (auto* body = gameObject().getComponent<engine::Rigidbody>()) rb = body;
}

void PlayerController::start() {
    if (GameManager::instance) {
        if (isOpponentjustforRaceMode) GameManager::instance->opponentController = this;
        else GameManager::instance->playerController = this;
    }
    if (isOpponentjustforRaceMode) enableDisablePathFollower(false);
}

void PlayerController::enableDisablePathFollower(bool state) {
    if (!parentmoveforspline) return;
    if (state) parentmoveforspline->resume();
    else parentmoveforspline->pause();
}

void PlayerController::reflect(engine::Reflector<PlayerController>& r) {
    r.field("rb", &PlayerController::rb)
        .field("isOpponentjustforRaceMode", &PlayerController::isOpponentjustforRaceMode)
        .field("parentmoveforspline", &PlayerController::parentmoveforspline)
        .method("enableDisablePathFollower", &PlayerController::enableDisablePathFollower);
}

} // namespace game
