#include "game/environment/EnvirnmentController.h"

#include "engine/core/game_object.h"
#include "game/state/GameManager.h"

namespace game {

void EnvirnmentController::awake() {
    if (Envirnment) Envirnment->setActive(true);
    if (MainCutSceneOnlyPlayFirstime) MainCutSceneOnlyPlayFirstime->setActive(false);
    if (CutSceneTriminal) CutSceneTriminal->setActive(false);
}

void EnvirnmentController::onEnable() { startRoutine(registerLater()); }

engine::Routine EnvirnmentController::registerLater() {
    // The gameplay scene's registry wakes in the same load; give it time to claim `instance`.
    co_await engine::waitReal(0.2);
    if (GameManager::instance) GameManager::instance->envirnmentconroller = this;
}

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
        .field("FuelBar", &EnvirnmentController::FuelBar);
}

} // namespace game
