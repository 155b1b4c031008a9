/*
 * Sets the starting state in awake, with the world on and both cut scenes off, then on enabling
 * shows the chosen bus's copies and starts the delayed registration. After that GameManager holds
 * a reference to this controller, through which PlayCutScene and FuelBar can be reached. The bus
 * copies are chosen only on enabling, so a later change of constant::currentPlayer has no effect
 * until the next one.
 */
#include "game/environment/EnvirnmentController.h"

#include "engine/core/game_object.h"
#include "game/state/GameManager.h"
#include "game/state/constant.h"

namespace game {

void EnvirnmentController::awake() {
    if (Envirnment) Envirnment->setActive(true);
    if (MainCutSceneOnlyPlayFirstime) MainCutSceneOnlyPlayFirstime->setActive(false);
    if (CutSceneTriminal) CutSceneTriminal->setActive(false);
}

void totalplayer::reflect(engine::RecordReflector<totalplayer>& r) { r.member<&totalplayer::player>("player"); }

void EnvirnmentController::onEnable() {
    // entry 0 is outside the bus numbering: it is switched on only for bus 0, never off
    for (size_t i = 1; i < players.size(); ++i)
        for (auto& copy : players[i].player)
            if (copy) copy->setActive(false);
    // Switching on comes after switching off, so an object listed under both the chosen bus and
    // another ends up on. A number outside the list shows no copies.
    int chosen = constant::currentPlayer;
    if (chosen >= 0 && chosen < static_cast<int>(players.size()))
        for (auto& copy : players[static_cast<size_t>(chosen)].player)
            if (copy) copy->setActive(true);
    startRoutine(registerLater());
}

engine::Routine EnvirnmentController::registerLater() {
    // The gameplay scene's registry wakes in the same load; give it time to claim `instance`.
    co_await engine::waitReal(0.2);
    // The check is made once; if there is no GameManager at that moment, this controller stays
    // unregistered until it is enabled again.
    if (GameManager::instance) GameManager::instance->envirnmentconroller = this;
}

// At most one of the two scenes is left on: the named one takes `state` and the other goes off, so
// passing false switches both off. NON matches neither branch and changes nothing.
void EnvirnmentController::PlayCutScene(CutSceneName name, bool state) {
    if (name == CutSceneName::CutSceneTriminal) {
        if (MainCutSceneOnlyPlayFirstime) MainCutSceneOnlyPlayFirstime->setActive(false);
        if (CutSceneTriminal) CutSceneTriminal->setActive(state);
    } else if (name == CutSceneName::MainCutSceneOnlyPlayFirstTime) {
        if (MainCutSceneOnlyPlayFirstime) MainCutSceneOnlyPlayFirstime->setActive(state);
        if (CutSceneTriminal) CutSceneTriminal->setActive(false);
    }
}

void EnvirnmentController::reflect(engine::Reflector<EnvirnmentController>& r) {
    r.field("Envirnment", &EnvirnmentController::Envirnment)
        .field("MainCutSceneOnlyPlayFirstime", &EnvirnmentController::MainCutSceneOnlyPlayFirstime)
        .field("CutSceneTriminal", &EnvirnmentController::CutSceneTriminal)
        .field("players", &EnvirnmentController::players)
        .field("FuelBar", &EnvirnmentController::FuelBar);
}

} // namespace game
