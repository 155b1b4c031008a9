/*
 * Walks a passenger along a path and swaps animations at the bus door. Enabling the component
 * picks the direction: boarding starts the walk at once and waits for the door trigger to begin
 * the climb, while dropping plays the climb down first and walks after a delay. Boarding ends when
 * the animation's event switches the object off. The rotation saved when the walk begins is used
 * later, at the climb.
 */
#include "game/world/PassangerMove.h"

#include <string>

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/tween/tween_scheduler.h"
#include "engine/vehicle/path_follower.h"
#include "game/state/GameManager.h"
#include "game/world/PlayerController.h"

namespace game {
namespace {

engine::Transform* busDoor() {
    auto* registry = GameManager::instance.get();
    if (!registry || !registry->playerController) return nullptr;
    return registry->playerController->enterPosition.get();
}

} // namespace

void PassangerMove::awake() {
    if (!animator) return;
    // the climb-in animation ends by calling disbaleme
    engine::Ref<PassangerMove> self(this);
    // The listener captures a reference and tests it on each call, because the animator can still
    // send events after this component is gone.
    animator->addEventListener([self](const std::string& function) {
        if (self && function == "disbaleme") self->disbaleme();
    });
}

void PassangerMove::onEnable() {
    if (isDropPassanger) startRoutine(drop());
    else pickup();
}

void PassangerMove::pickup() {
    if (GameManager::instance) {
        engine::Transform* door = busDoor();
        if (endPosition && door) {
            endPosition->setPosition(door->position());
            // The angles must be read before the end point's rotation is reset below; otherwise
            // `isnotchangeRotation` would save the reset value instead of the end point's own.
            saveRotation = isnotchangeRotation ? endPosition->localEulerAngles() : door->localEulerAngles();
        }
    }
    if (endPosition) endPosition->setRotation(engine::Quat(1, 0, 0, 0));
    if (animator) animator->setTrigger("walk");
    walkPath();
}

void PassangerMove::walkPath() {
    if (!Passanger) return;
    if (auto* path = Passanger->getComponent<engine::PathFollower>()) {
        // enabling starts the walk from the first way point, re-reading the moved end point
        path->setEnabled(false);
        path->setEnabled(true);
    }
}

// Passengers getting off ignore the door's trigger, or they would start climbing back in.
void PassangerMove::onTriggerEnter(engine::Collider& other) {
    if (isDropPassanger || !other.gameObject().compareTag("enterPassanger")) return;
    EnterBus();
}

// A kinematic body is no longer moved by forces, and without its capsule the passenger can't bump
// into the bus while passing through the door.
void PassangerMove::freezeBody() {
    if (!Passanger) return;
    if (auto* body = Passanger->getComponent<engine::Rigidbody>()) body->setKinematic(true);
    if (auto* capsule = Passanger->getComponent<engine::CapsuleCollider>()) capsule->setEnabled(false);
}

// Root motion lets the climb animation itself move the passenger, so it is turned on before the
// trigger that starts the climb.
void PassangerMove::EnterBus() {
    if (animator) {
        animator->applyRootMotion = true;
        animator->setTrigger("upbus");
    }
    freezeBody();
    if (Passanger) {
        // the climb is the animation's: the path must not pull the body back onto the pavement
        if (auto* path = Passanger->getComponent<engine::PathFollower>()) path->pause();
        // The turn to the saved angles is spread over 0.2 seconds instead of snapping.
        engine::tweens().rotateLocal(Passanger->transform(), saveRotation, 0.2f);
    }
}

engine::Routine PassangerMove::drop() {
    if (animator) animator->setTrigger("downbus");
    freezeBody();
    if (GameManager::instance)
        if (engine::Transform* door = busDoor(); door && endPosition) endPosition->setPosition(door->position());
    // The wait runs in real time, so the walk follows 1.5 seconds after the climb down starts even
    // if game time is slowed or stopped. The body stays kinematic during the walk.
    co_await engine::waitReal(1.5);
    if (animator) animator->setTrigger("walk");
    walkPath();
}

// This switches off the component's own object, not `Passanger`. Enabling it again runs `onEnable`
// and starts the whole sequence anew.
void PassangerMove::disbaleme() { gameObject().setActive(false); }

void PassangerMove::reflect(engine::Reflector<PassangerMove>& r) {
    r.field("endPosition", &PassangerMove::endPosition)
        .field("Passanger", &PassangerMove::Passanger)
        .field("animator", &PassangerMove::animator)
        .field("isDropPassanger", &PassangerMove::isDropPassanger)
        .field("isnotchangeRotation", &PassangerMove::isnotchangeRotation)
        .method("pickup", &PassangerMove::pickup)
        .method("EnterBus", &PassangerMove::EnterBus)
        .method("disbaleme", &PassangerMove::disbaleme);
}

} // namespace game
