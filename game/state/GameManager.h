#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "game/state/LevelFlow.h"
#include "game/state/LevelSetup.h"

namespace engine {
class Sprite;
class SpriteRenderer;
} // namespace engine

namespace game {

class AutoTyping;
class PlayerController;
class EnvirnmentController;

// The registry of one gameplay scene: how its components find each other. Each load of the
// gameplay scene brings a new one, which takes over `instance`. It is data only: the level layer is
// reached through the two interfaces declared here, and the environment's and world's components,
// which sit above the play state, are only named.
class GameManager : public engine::Component {
public:
    static engine::Ref<GameManager> instance;

    engine::Ref<LevelFlow> gameplay;
    engine::Ref<AutoTyping> autotyping;
    engine::Ref<LevelSetup> currentlevel;
    engine::Ref<PlayerController> playerController;
    engine::Ref<PlayerController> opponentController;
    engine::Ref<EnvirnmentController> envirnmentconroller;
    bool isComplete = false;
    std::shared_ptr<engine::Sprite> pos1;
    std::shared_ptr<engine::Sprite> pos2;
    engine::Ref<engine::SpriteRenderer> player;
    engine::Ref<engine::SpriteRenderer> oppnent;

    void awake() override;

    // Race badges: the nearer bus (strictly) shows first place; a tie goes to the opponent.
    void makeDecisionTo(float playerdistance, float opponentdistance);
    void disableSprite();

    // A template so that the field table is built where the components it names are complete: the
    // world layer, which sees them all, registers the registry.
    template <class Table>
    static void reflect(Table& r) {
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
};

} // namespace game
