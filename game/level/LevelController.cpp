/*
 * Prepares a level and puts the bus at its start. awake hides the listed cut scenes; start may
 * swap in a first-time one, publishes this level in the GameManager registry and launches a
 * routine that places the bus after a short wait. Respwon reuses the same placement, so both
 * follow whatever Startposition holds at that moment.
 */
#include "game/level/LevelController.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/prefs/prefs.h"
#include "game/environment/AutoTyping.h"
#include "game/state/GameManager.h"
#include "game/world/PlayerController.h"

namespace game {
namespace {
constexpr const char* kFirstTimeCutScene = "firstTimecutScene";
}

void LevelController::awake() {
    for (auto& cutScene : CutScenes)
        if (cutScene) cutScene->setActive(false);
}

void LevelController::start() {
    // The stored flag is set here, before the cut scene has played, so later starts with the same
    // store keep the normal list.
    if (isFirstTimCutScene && engine::Prefs::getInt(kFirstTimeCutScene, 0) == 0) {
        engine::Prefs::setInt(kFirstTimeCutScene, 1);
        // Index 0 needs a slot to be written; in a non-empty list the first entry is replaced.
        if (CutScenes.empty()) CutScenes.resize(1);
        CutScenes[0] = FirstTimeCutScene;
    }
    if (auto* registry = GameManager::instance.get()) {
        registry->currentlevel = this;
        if (!objective.empty() && registry->autotyping) registry->autotyping->SetObjectiveText(objective[0]);
    }
    startRoutine(InilizationPlayer());
}

engine::Routine LevelController::InilizationPlayer() {
    // The bus registers itself on its own first frame; wait until that has surely happened.
    co_await engine::waitReal(0.1);
    placePlayer();
}

void LevelController::placePlayer() {
    auto* registry = GameManager::instance.get();
    // If the registry, the bus or the start point is missing, nothing moves and player keeps its
    // previous value.
    if (!registry || !registry->playerController || !Startposition) return;
    player = &registry->playerController->gameObject();
    player->transform().setPositionAndRotation(Startposition->position(), Startposition->rotation());
}

void LevelController::Respwon() { placePlayer(); }

void LevelController::EnableCutScenes(int index) {
    for (auto& cutScene : CutScenes)
        if (cutScene) cutScene->setActive(false);
    // An index out of range leaves every cut scene hidden: with two entries, 1 shows the second,
    // while 2 or -1 shows none.
    if (index >= 0 && index < static_cast<int>(CutScenes.size()) && CutScenes[index]) CutScenes[index]->setActive(true);
}

void LevelController::reflect(engine::Reflector<LevelController>& r) {
    r.field("Startposition", &LevelController::Startposition)
        .field("isCutSceneOnstart", &LevelController::isCutSceneOnstart)
        .field("objective", &LevelController::objective)
        .field("player", &LevelController::player)
        .field("CutScenes", &LevelController::CutScenes)
        .field("isFirstTimCutScene", &LevelController::isFirstTimCutScene)
        .field("FirstTimeCutScene", &LevelController::FirstTimeCutScene)
        .field("levelTime", &LevelController::levelTime)
        .method("EnableCutScenes", &LevelController::EnableCutScenes)
        .method("Respwon", &LevelController::Respwon);
}

} // namespace game
