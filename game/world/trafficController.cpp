/*
 * Removes the car from the world, with an explosion if one is set, when something tagged "Player"
 * or "opposite" hits it outside day career mode, and separately switches its wheel spinners on and
 * off. Both parts read the fields that reflect registers by name.
 */
#include "game/world/trafficController.h"

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "game/state/constant.h"
#include "game/state/numbering.h"
#include "game/world/AutoMoveAndRotate.h"

namespace game {

// The flag goes straight into isStop, so true means stopped, not running. Empty references in the
// list are skipped.
void trafficController::PauseResumeTireMovement(bool state) {
    for (auto& spinner : tireMovingScritp)
        if (spinner) spinner->isStop = state;
}

void trafficController::onCollisionEnter(const engine::Collision& collision) {
    // Career by day forgives a knock; night and racing do not.
    if (isOppentControllers || constant::currentMode == kCareerDay || !collision.other) return;
    const engine::GameObject& other = collision.other->gameObject();
    if (!other.compareTag("Player") && !other.compareTag("opposite")) return;
    engine::Runtime& runtime = gameObject().runtime();
    // The effect is placed from this car's own transform, so it is spawned before the car is
    // handed to destroy. With no particle object set, the car simply goes.
    if (explosionParticles)
        runtime.instantiate(*explosionParticles, transform().position() + engine::axis::up, engine::Quat(1, 0, 0, 0));
    runtime.destroy(gameObject());
}

void trafficController::reflect(engine::Reflector<trafficController>& r) {
    r.field("tireMovingScritp", &trafficController::tireMovingScritp)
        .field("explosionParticles", &trafficController::explosionParticles)
        .field("isOppentControllers", &trafficController::isOppentControllers)
        .method("PauseResumeTireMovement", &trafficController::PauseResumeTireMovement);
}

} // namespace game
