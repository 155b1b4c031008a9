#include "game/state/GameManager.h"

#include "engine/core/game_object.h"
#include "engine/graphics/sprite_renderer.h"
#include "engine/ui/sprite.h"
#include "game/environment/AutoTyping.h"
#include "game/environment/EnvirnmentController.h"
#include "game/level/GamePlay.h"
#include "game/level/LevelController.h"
#include "game/world/PlayerController.h"

namespace game {

engine::Ref<GameManager> GameManager::instance;

void GameManager::awake() { instance = this; }

void GameManager::makeDecisionTo(float playerdistance, float opponentdistance) {
    if (!pos1 || !pos2 || !player || !oppnent) return;
    bool playerAhead = playerdistance < opponentdistance;
    player->sprite = playerAhead ? pos1 : pos2;
    oppnent->sprite = playerAhead ? pos2 : pos1;
}

void GameManager::disableSprite() {
    if (!player || !oppnent) return;
    player->gameObject().setActive(false);
    oppnent->gameObject().setActive(false);
}

void GameManager::reflect(engine::Reflector<GameManager>& r) {
    r.field("gameplay", &GameManager::gameplay)
        .field("autotyping", &GameManager::autotyping)
        .field("currentlevel", &GameManager::currentlevel)
        .field("playerController", &GameManager::playerController)
        .field("opponentController", &GameManager::opponentController)
        .field("envirnmentconroller", &GameManager::envirnmentconroller)
        .field("isComplete", &GameManager::isComplete)
        .field("pos1", &GameManager::pos1)
        .field("pos2", &GameManager::pos2)
        .field("player", &GameManager::player)
        .field("oppnent", &GameManager::oppnent)
        .method("disableSprite", &GameManager::disableSprite);
}

} // namespace game
