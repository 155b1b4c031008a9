/*
 * Ties one vehicle to the level: it resets itself when enabled, enters the registry on start, and
 * then answers trigger volumes by their tags. Other code reaches it through the registry to place,
 * freeze or pause it. Traffic is held while the vehicle overlaps it and let go by a delayed
 * routine, and gates use a latch shared by the stay and exit callbacks. The opponent flag decides
 * which registry slot is filled and whether the path starts paused.
 */
#include "game/world/PlayerController.h"

#include <string>

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/graphics/sprite_renderer.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/vehicle/chase_camera.h"
#include "engine/vehicle/path_follower.h"
#include "game/state/GameManager.h"
#include "game/state/constant.h"
#include "game/state/numbering.h"
#include "game/state/soundManager.h"
#include "game/world/doorHandler.h"
#include "game/world/trafficController.h"

namespace game {
namespace {

// Gives null when there is no registry or it has no level flow, so each use tests the result.
LevelFlow* gameplay() {
    auto* registry = GameManager::instance.get();
    return registry ? registry->gameplay.get() : nullptr;
}

} // namespace

// Runs on every enable, not just the first, so a bus that is switched off and on comes back with
// its lights off, its gate latch clear and the camera set to its own distances.
void PlayerController::onEnable() {
    if (isOpponentjustforRaceMode) enableDisablePathFollower(false);
    headlighton = false;
    if (headlights) headlights->setActive(false);
    enterGate = false;
    // A body on the same object takes precedence; without one, the reference assigned in the scene
    // is kept.
    if (auto* body = gameObject().getComponent<engine::Rigidbody>()) rb = body;
    if (chaseCamera) {
        // the one chase camera of the scene follows whichever bus the level made active
        if (!isOpponentjustforRaceMode) chaseCamera->target = &gameObject();
        chaseCamera->followDistance = Distance;
        chaseCamera->height = hight;
        chaseCamera->verticalOffset = tpsOffsety;
    }
    EnableDisableCutSceneCamera(false);
}

void PlayerController::start() {
    if (GameManager::instance) {
        if (isOpponentjustforRaceMode) GameManager::instance->opponentController = this;
        else GameManager::instance->playerController = this;
    }
    // The opponent's path is paused on enable, here, and again after the badge delay, so it stands
    // still until something calls `enableDisablePathFollower(true)`.
    if (isOpponentjustforRaceMode) enableDisablePathFollower(false);
    startRoutine(registerBadge());
}

engine::Routine PlayerController::registerBadge() {
    // Real time is used so that the badge is registered even while game time is stopped.
    co_await engine::waitReal(0.2);
    auto* registry = GameManager::instance.get();
    if (isOpponentjustforRaceMode) {
        // an empty registry entry stays empty: the scene decides whether badges are shown
        if (spriterender && registry && registry->oppnent) registry->oppnent = spriterender;
        enableDisablePathFollower(false);
    } else if (spriterender) {
        // Racing shows the badge and both career modes hide it; in other modes the badge object
        // keeps the state the scene gave it.
        if (constant::currentMode == kRacing) {
            spriterender->gameObject().setActive(true);
            if (registry && registry->player) registry->player = spriterender;
        } else if (constant::currentMode == kCareerDay || constant::currentMode == kCareerNight) {
            spriterender->gameObject().setActive(false);
        }
    }
}

// The wheel call takes true for pause, the opposite sense of `enableDisablePathFollower`, where
// true means go.
void PlayerController::holdTraffic(engine::GameObject& traffic) {
    if (auto* path = traffic.getComponent<engine::PathFollower>()) path->pause();
    if (auto* car = traffic.getComponent<trafficController>()) car->PauseResumeTireMovement(true);
}

// At most one branch runs per entry. Checkpoints and seat-belt checks switch their own object off
// afterwards, so driving back over them does nothing.
void PlayerController::onTriggerEnter(engine::Collider& other) {
    engine::GameObject& object = other.gameObject();
    const std::string& tag = object.tag();
    if (tag == "Finished") {
        if (LevelFlow* g = gameplay()) g->winGame();
    } else if (tag == "failed") {
        if (LevelFlow* g = gameplay()) g->FailedGame();
    } else if (tag == "traffic") {
        // The horn sounds only on entry; the stay callback repeats the hold without it.
        playSound(&soundManager::trafichorn);
        holdTraffic(object);
    } else if (tag == "checkpoints") {
        if (confettiParticles) confettiParticles->setActive(true);
        playSound(&soundManager::checkpoints);
        object.setActive(false);
    } else if (tag == "SeatBeltCheck") {
        if (auto* sound = object.getComponent<engine::AudioSource>()) sound->play();
        if (LevelFlow* g = gameplay()) g->SetSeatBeltDetails();
        object.setActive(false);
    }
}

void PlayerController::onTriggerStay(engine::Collider& other) {
    engine::GameObject& object = other.gameObject();
    // Repeating the hold guards against an earlier delayed resume. If the bus leaves a car at 0 s
    // and is back at 3 s, the routine still releases the car at 5 s, and the next stay callback
    // stops it again.
    if (object.compareTag("traffic")) holdTraffic(object);
    if (object.compareTag("gate") && !enterGate) {
        enterGate = true;
        if (auto* gate = object.getComponent<doorHandler>()) gate->OpenGate();
    }
}

void PlayerController::onTriggerExit(engine::Collider& other) {
    engine::GameObject& object = other.gameObject();
    if (object.compareTag("traffic")) startRoutine(resumeTraffic(&object));
    // Clearing the latch here lets the next gate, or the same one on a second pass, open again.
    if (object.compareTag("gate") && enterGate) {
        enterGate = false;
        if (auto* gate = object.getComponent<doorHandler>()) gate->CloseGate();
    }
}

// The delay counts game time, so a pause stretches it. The routine takes a reference instead of a
// plain pointer so that it can tell after the wait whether the car still exists.
engine::Routine PlayerController::resumeTraffic(engine::Ref<engine::GameObject> traffic) {
    co_await engine::waitScaled(5);
    // a car rammed and destroyed in the meantime is simply gone
    if (!traffic) co_return;
    if (auto* path = traffic->getComponent<engine::PathFollower>()) path->resume();
    if (auto* car = traffic->getComponent<trafficController>()) car->PauseResumeTireMovement(false);
}

// A null position keeps the vehicle where it is and changes only its physics state, though the
// screen fade is requested either way. With `Iskinatic` false, a body frozen earlier is handed
// back to physics.
void PlayerController::setPosition(engine::Transform* position, bool Iskinatic) {
    if (LevelFlow* g = gameplay()) g->activeFaidinout(true);
    if (position) {
        transform().setPosition(position->position());
        transform().setRotation(position->rotation());
    }
    if (rb) rb->setKinematic(Iskinatic);
}

// Path and wheels are switched together so that the tyres don't spin on a standing vehicle.
// Vehicles without a path parent ignore the call, which lets callers use it without checking what
// kind they hold.
void PlayerController::enableDisablePathFollower(bool state) {
    if (!parentmoveforspline) return;
    auto* wheels = parentmoveforspline->gameObject().getComponent<trafficController>();
    if (state) {
        if (wheels) wheels->PauseResumeTireMovement(false);
        parentmoveforspline->resume();
    } else {
        if (wheels) wheels->PauseResumeTireMovement(true);
        parentmoveforspline->pause();
    }
}

void PlayerController::EnableDisableCutSceneCamera(bool state) {
    if (cutsceneCamera) cutsceneCamera->setActive(state);
}

void PlayerController::headlightsControls() {
    // The flag is the only record of the lights' state, and `onEnable` sets both to off, so the
    // first press after enabling turns them on.
    headlighton = !headlighton;
    if (headlights) headlights->setActive(headlighton);
}

// The caller supplies the trigger name, which must match one in the door's animator.
void PlayerController::DoorOpenClose(std::string paraName) {
    if (doorOpenCloseAnimator) doorOpenCloseAnimator->setTrigger(paraName);
}

void PlayerController::reflect(engine::Reflector<PlayerController>& r) {
    r.field("confettiParticles", &PlayerController::confettiParticles)
        .field("headlights", &PlayerController::headlights)
        .field("chaseCamera", &PlayerController::chaseCamera)
        .field("Distance", &PlayerController::Distance)
        .field("hight", &PlayerController::hight)
        .field("tpsOffsety", &PlayerController::tpsOffsety)
        .field("cutsceneCamera", &PlayerController::cutsceneCamera)
        .field("doorOpenCloseAnimator", &PlayerController::doorOpenCloseAnimator)
        .field("enterPosition", &PlayerController::enterPosition)
        .field("exitPosition", &PlayerController::exitPosition)
        .field("rb", &PlayerController::rb)
        .field("isOpponentjustforRaceMode", &PlayerController::isOpponentjustforRaceMode)
        .field("spriterender", &PlayerController::spriterender)
        .field("parentmoveforspline", &PlayerController::parentmoveforspline)
        .method("enableDisablePathFollower", &PlayerController::enableDisablePathFollower)
        .method("EnableDisableCutSceneCamera", &PlayerController::EnableDisableCutSceneCamera)
        .method("headlightsControls", &PlayerController::headlightsControls)
        .method("DoorOpenClose", &PlayerController::DoorOpenClose);
}

} // namespace game
