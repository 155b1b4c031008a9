/*
 * Handles a vehicle entering the point's trigger, with one path for the player's tag and one for
 * the opponent's. Both switch the trigger off and pose the vehicle held by the registry, then
 * either hand over to the filler branch, which ends the handling, or fire the bound actions and
 * possibly win the level. Separately, a point that measures distances feeds them to the registry
 * every frame once both vehicles are known.
 */
#include "game/world/ParkingPoints.h"

#include "engine/core/game_object.h"
#include "engine/core/reflect.h"
#include "engine/core/transform.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/vehicle/path_follower.h"
#include "game/state/GameManager.h"
#include "game/state/constant.h"
#include "game/world/PlayerController.h"

namespace game {
namespace {

// Cut scenes are a component of their own; a target is one when it carries that type.
bool carriesCutScene(const engine::GameObject& target) {
    // The type is found by its registered name at run time. If nothing is registered under it, no
    // target counts as a cut scene and the filler branch switches them all off.
    const engine::ComponentType* cutScene = engine::ComponentRegistry::instance().find("CutSceneController");
    if (!cutScene) return false;
    for (auto& c : target.components())
        if (cutScene->isInstance(c.get())) return true;
    return false;
}

void place(engine::Transform& vehicle, const engine::Transform& pose) {
    vehicle.setPosition(pose.position());
    vehicle.setRotation(pose.rotation());
}

} // namespace

void ParkingPoints::onTriggerEnter(engine::Collider& other) {
    if (other.gameObject().compareTag("Player")) playerArrived();
    else if (other.gameObject().compareTag("opposite")) opponentArrived(other);
}

void ParkingPoints::disarm() {
    if (auto* box = gameObject().getComponent<engine::BoxCollider>()) box->setEnabled(false);
}

// With both flags the vehicle is moved and frozen; `isKinatic` alone passes a null pose, which
// freezes it where it stands; `isChangeposition` alone moves it and leaves its body dynamic. With
// neither, `setPosition` isn't called, so its screen fade doesn't start either.
void ParkingPoints::parkingPose() {
    auto* registry = GameManager::instance.get();
    if (!registry || !registry->playerController) return;
    PlayerController& vehicle = *registry->playerController;
    if (isKinatic) vehicle.setPosition(isChangeposition ? playerTransformPosition.get() : nullptr, true);
    else if (isChangeposition) vehicle.setPosition(playerTransformPosition.get(), false);
}

// The event is not invoked here. Its listeners serve only as a list of target objects: cut scenes
// are handed to the gameplay flow, and other targets are switched off.
void ParkingPoints::fillerBranch() {
    auto* registry = GameManager::instance.get();
    LevelFlow* gameplay = registry ? registry->gameplay.get() : nullptr;
    if (isDisableControlsOnParkingFiller && gameplay) gameplay->DisableControlswithoutCamera(false);
    for (const auto& listener : onTrigerEnter.listeners) {
        engine::GameObject* target = listener.target.get();
        if (!target) continue;
        if (carriesCutScene(*target)) {
            if (gameplay) gameplay->ParkingStartFiller(target);
        } else {
            target->setActive(false);
        }
    }
}

void ParkingPoints::fireActions() {
    onTrigerEnter.invoke();
}

void ParkingPoints::playerArrived() {
    disarm();
    parkingPose();
    // The filler replaces everything below: no actions, no placing of the rival and no direct win.
    if (isShowParkingFiller) return fillerBranch();
    fireActions();
    auto* registry = GameManager::instance.get();
    // A set `otherPlayerPosition` marks a race finish. The rival's path is paused before the rival
    // is placed, so that it doesn't carry it off the pose.
    if (otherPlayerPosition && registry) {
        registry->isComplete = true;
        if (PlayerController* rival = registry->opponentController.get()) {
            rival->enableDisablePathFollower(false);
            place(rival->transform(), *otherPlayerPosition);
        }
    }
    if (isDirectComplete && registry && registry->gameplay) registry->gameplay->winGame();
}

void ParkingPoints::opponentArrived(engine::Collider& other) {
    auto* registry = GameManager::instance.get();
    // The arriving vehicle becomes the registry's player controller before `parkingPose` runs,
    // because that method poses whatever the registry holds. Done later, the losing bus would be
    // parked in the winner's place.
    if (auto* path = other.gameObject().getComponentInParent<engine::PathFollower>()) {
        path->pause();
        if (auto* controller = other.gameObject().getComponent<PlayerController>(); controller && registry)
            registry->playerController = controller;
    }
    disarm();
    parkingPose();
    if (registry) {
        registry->isComplete = false;
        if (registry->playerController) registry->playerController->enableDisablePathFollower(false);
        LevelFlow* gameplay = registry->gameplay.get();
        // The registry may now point at the opponent, so the player's bus is fetched from the
        // gameplay flow by its index. Its body is made kinematic first so that physics doesn't
        // push it off the runner-up pose.
        if (gameplay && otherPlayerPosition)
            if (engine::GameObject* runnerUp = gameplay->busObject(constant::currentPlayer))
                if (auto* controller = runnerUp->getComponent<PlayerController>()) {
                    if (controller->rb) controller->rb->setKinematic(true);
                    place(runnerUp->transform(), *otherPlayerPosition);
                }
    }
    if (isShowParkingFiller) return fillerBranch();
    fireActions();
    if (isDirectComplete && registry && registry->gameplay) registry->gameplay->winGame();
}

void ParkingPoints::update() {
    if (!isCalcalateDistance) return;
    auto* registry = GameManager::instance.get();
    // Vehicles register themselves in their own `start`, so the transforms are picked up once both
    // are there. The frame that finds them still returns, and measuring begins on the next one.
    if (!player || !opponent) {
        if (registry && registry->playerController && registry->opponentController) {
            player = &registry->playerController->transform();
            opponent = &registry->opponentController->transform();
        }
        return;
    }
    engine::Vec3 here = transform().position();
    // These are straight-line distances, not lengths along the road: a vehicle 30 away on one axis
    // and 40 on another counts as 50.
    playerDistance = glm::length(player->position() - here);
    opponetdistance = glm::length(opponent->position() - here);
    if (registry) registry->makeDecisionTo(playerDistance, opponetdistance);
}

void ParkingPoints::onDisable() {
    if (otherPlayerPosition && GameManager::instance) GameManager::instance->disableSprite();
}

void ParkingPoints::reflect(engine::Reflector<ParkingPoints>& r) {
    r.field("isShowParkingFiller", &ParkingPoints::isShowParkingFiller)
        .field("isDisableControlsOnParkingFiller", &ParkingPoints::isDisableControlsOnParkingFiller)
        .field("isDirectComplete", &ParkingPoints::isDirectComplete)
        .field("isKinatic", &ParkingPoints::isKinatic)
        .field("isChangeposition", &ParkingPoints::isChangeposition)
        .field("playerTransformPosition", &ParkingPoints::playerTransformPosition)
        .field("otherPlayerPosition", &ParkingPoints::otherPlayerPosition)
        .field("isCalcalateDistance", &ParkingPoints::isCalcalateDistance)
        .field("onTrigerEnter", &ParkingPoints::onTrigerEnter);
}

} // namespace game
