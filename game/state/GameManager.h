#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/reflect.h"

namespace engine {
class Sprite;
class SpriteRenderer;
} // namespace engine

namespace game {

class GamePlay;
class AutoTyping;
class LevelController;
class PlayerController;
class EnvirnmentController;

// The registry of one gameplay scene: how its components find each other. Each load of the
// gameplay scene brings a new one, which takes over `instance`.
class GameManager : public engine::Component {
public:
    static engine::Ref<GameManager> instance;

    engine::Ref<GamePlay> gameplay;
    engine::Ref<AutoTyping> autotyping;
    engine::Ref<LevelController> currentlevel;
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

    static void reflect(engine::Reflector<GameManager>& r);
};

} // namespace game
