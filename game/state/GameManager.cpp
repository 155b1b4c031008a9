/*
 * Publishes the scene's manager through a static reference and hands out the two race badges by
 * comparing distances.
 */
#include "game/state/GameManager.h"

#include "engine/core/game_object.h"
#include "engine/graphics/sprite_renderer.h"
#include "engine/ui/sprite.h"

namespace game {

engine::Ref<GameManager> GameManager::instance;

void GameManager::awake() { instance = this; }

void GameManager::makeDecisionTo(float playerdistance, float opponentdistance) {
    if (!pos1 || !pos2 || !player || !oppnent) return;
    // The smaller distance leads: 40 against 55 gives the player pos1, while 40 against 40 is
    // false and gives pos2.
    bool playerAhead = playerdistance < opponentdistance;
    player->sprite = playerAhead ? pos1 : pos2;
    oppnent->sprite = playerAhead ? pos2 : pos1;
}

void GameManager::disableSprite() {
    if (!player || !oppnent) return;
    player->gameObject().setActive(false);
    oppnent->gameObject().setActive(false);
}

} // namespace game
