/*
 * Wraps a cut scene in setup and teardown that hang on the object being switched on and off.
 * onEnable takes the controls and cameras and starts one delayed routine per door move and
 * passenger; onDisable undoes the camera and canvas, then decides who gets the controls or whether
 * the level is won. Both reach the bus, the gameplay and the environment through GameManager, and
 * a step whose target is not there is skipped.
 */
#include "game/level/CutSceneController.h"

#include <string>

#include "engine/core/console.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/rigidbody.h"
#include "game/environment/AutoTyping.h"
#include "game/environment/EnableObjectAfterDelay.h"
#include "game/level/GamePlay.h"
#include "game/level/LevelController.h"
#include "game/state/GameManager.h"
#include "game/state/soundManager.h"
#include "game/world/PassangerMove.h"
#include "game/world/PlayerController.h"

namespace game {
namespace {

GameManager* registry() { return GameManager::instance.get(); }

GamePlay* gameplay() {
    GameManager* r = registry();
    // The cast gives null both when no gameplay is set and when it is another kind than GamePlay,
    // so callers need a single test.
    return r ? dynamic_cast<GamePlay*>(r->gameplay.get()) : nullptr;
}

PlayerController* bus() {
    GameManager* r = registry();
    return r ? r->playerController.get() : nullptr;
}

EnvirnmentController* environment() {
    GameManager* r = registry();
    return r ? r->envirnmentconroller.get() : nullptr;
}

} // namespace

void CutSceneController::onEnable() {
    if (GamePlay* g = gameplay()) {
        g->CutSceneCanvas(true);
        if (isDisableAllControls) g->EnableDisableControls(false);
    }
    // The same flag is read again in onDisable, which switches the camera back; changing it while
    // the scene runs would leave the two calls unmatched.
    if (isEnablePlayerCutSceneCamera)
        if (PlayerController* b = bus()) b->EnableDisableCutSceneCamera(true);
    if (isPlayDirectCutScenefromEnvirnment)
        if (EnvirnmentController* e = environment()) e->PlayCutScene(cutscenePlay, true);
    // The two door moves run side by side, each counting from this moment, so a close time of 5
    // means 5 s after the start and not after the opening.
    if (isDoorOpen) startRoutine(openDoorLater());
    if (isDoorClose) startRoutine(closeDoorLater());
    switchAfterDelays(*this, EnableObjects, EnableTime, true, "EnableObjects");
    switchAfterDelays(*this, DisableObjects, DisableTime, false, "DisableObjects");
    // Passengers and delays are paired by index. With three passengers and two delays, entries 0
    // and 1 are sent and entry 2 is logged and left out; an empty passenger slot is passed over
    // without a message.
    for (size_t i = 0; i < ScritpsPassanerEnable.size(); ++i) {
        if (!ScritpsPassanerEnable[i]) continue;
        if (i >= passanagerEnableTime.size()) {
            engine::Console::log(gameObject().name() + ": ScritpsPassanerEnable entry " + std::to_string(i) + " has no delay");
            continue;
        }
        startRoutine(sendPassengerLater(ScritpsPassanerEnable[i], passanagerEnableTime[i]));
    }
}

engine::Routine CutSceneController::openDoorLater() {
    co_await engine::waitScaled(doorOpenTime);
    // The bus is looked up after the wait, so the one present at that moment is used.
    if (PlayerController* b = bus()) b->DoorOpenClose("open");
}

engine::Routine CutSceneController::closeDoorLater() {
    co_await engine::waitScaled(doorCloseTime);
    if (PlayerController* b = bus()) b->DoorOpenClose("close");
    if (!isWinCutScene) playSound(&soundManager::announcemeent);
}

engine::Routine CutSceneController::sendPassengerLater(engine::Ref<PassangerMove> passenger, double delay) {
    // Passengers wait in real time while the doors wait in scaled time, so a pause holds the doors
    // back but not the passengers.
    co_await engine::waitReal(delay);
    // The passenger may have gone during the wait.
    if (!passenger) co_return;
    engine::GameObject& walker = passenger->gameObject();
    // A passenger being dropped is moved to the bus's exit before it is switched on, so that its
    // walk begins there.
    if (isPassanagerDrop)
        if (PlayerController* b = bus(); b && b->exitPosition)
            walker.transform().setPositionAndRotation(b->exitPosition->position(), b->exitPosition->rotation());
    // switching it on starts its walk
    walker.setActive(true);
    // An active object can still hold a disabled component, so the walking script is enabled as
    // well.
    passenger->setEnabled(true);
}

// The order matters: controls are settled first, then a win may take them away again, and the
// rigidbody flag has its say after both.
void CutSceneController::onDisable() {
    if (isEnableObjectOnDisable && EnableobjectOndisable) EnableobjectOndisable->setActive(true);
    if (isEnablePlayerCutSceneCamera)
        if (PlayerController* b = bus()) b->EnableDisableCutSceneCamera(false);
    if (isPlayDirectCutScenefromEnvirnment)
        if (EnvirnmentController* e = environment()) e->PlayCutScene(cutscenePlay, false);
    GamePlay* g = gameplay();
    if (g && isEnableAllControlsOnCutSceneEnd) {
        // Handing back only the start button keeps the bus held and the controls hidden until the
        // engine is started.
        if (isEnableEnginStartBtn) g->EnableDisableControls(false, true);
        else g->EnableDisableControls(true);
    }
    // Controls given back just above are withdrawn before the win is declared.
    if (g && isWinCutScene) {
        g->EnableDisableControls(false);
        g->winGame();
    }
    if (g && isOtherCutScene && isEnableAllControlsOnCutSceneEnd) g->EnableDisableControls(true);
    // EnableDisableControls(false, true) leaves the rigidbody kinematic, so this flag has to come
    // later to set the bus free.
    if (isDisablePlayerRigidbodyKinatic)
        if (PlayerController* b = bus(); b && b->rb) b->rb->setKinematic(false);
    if (g) g->CutSceneCanvas(false);
    if (isShowMessageAfterCutSceneComplete) showMessage();
}

void CutSceneController::showMessage() {
    GameManager* r = registry();
    if (!r || !r->autotyping) return;
    auto* level = dynamic_cast<LevelController*>(r->currentlevel.get());
    // With three objectives, indexes 0 to 2 pass, while -1 and 3 are logged and show nothing. The
    // negative test must stay ahead of the cast to size_t below.
    if (!level || messageIndex < 0 || messageIndex >= static_cast<int>(level->objective.size())) {
        engine::Console::log(gameObject().name() + ": the level has no objective text " + std::to_string(messageIndex));
        return;
    }
    r->autotyping->SetObjectiveText(level->objective[static_cast<size_t>(messageIndex)], messageIndex);
}

void CutSceneController::reflect(engine::Reflector<CutSceneController>& r) {
    // The quoted names are what fields are found by, odd spellings included, and are separate from
    // the C++ names.
    r.field("isDisableAllControls", &CutSceneController::isDisableAllControls)
        .field("isEnableAllControlsOnCutSceneEnd", &CutSceneController::isEnableAllControlsOnCutSceneEnd)
        .field("isEnableEnginStartBtn", &CutSceneController::isEnableEnginStartBtn)
        .field("isDisablePlayerRigidbodyKinatic", &CutSceneController::isDisablePlayerRigidbodyKinatic)
        .field("isEnablePlayerCutSceneCamera", &CutSceneController::isEnablePlayerCutSceneCamera)
        .field("isPlayDirectCutScenefromEnvirnment", &CutSceneController::isPlayDirectCutScenefromEnvirnment)
        .field("cutscenePlay", &CutSceneController::cutscenePlay)
        .field("isDoorOpen", &CutSceneController::isDoorOpen)
        .field("doorOpenTime", &CutSceneController::doorOpenTime)
        .field("isDoorClose", &CutSceneController::isDoorClose)
        .field("doorCloseTime", &CutSceneController::doorCloseTime)
        .field("isShowMessageAfterCutSceneComplete", &CutSceneController::isShowMessageAfterCutSceneComplete)
        .field("messageIndex", &CutSceneController::messageIndex)
        .field("isWinCutScene", &CutSceneController::isWinCutScene)
        .field("isOtherCutScene", &CutSceneController::isOtherCutScene)
        .field("ScritpsPassanerEnable", &CutSceneController::ScritpsPassanerEnable)
        .field("passanagerEnableTime", &CutSceneController::passanagerEnableTime)
        .field("isPassanagerDrop", &CutSceneController::isPassanagerDrop)
        .field("EnableObjects", &CutSceneController::EnableObjects)
        .field("EnableTime", &CutSceneController::EnableTime)
        .field("DisableObjects", &CutSceneController::DisableObjects)
        .field("DisableTime", &CutSceneController::DisableTime)
        .field("isEnableObjectOnDisable", &CutSceneController::isEnableObjectOnDisable)
        .field("EnableobjectOndisable", &CutSceneController::EnableobjectOndisable);
}

} // namespace game
