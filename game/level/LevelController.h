/*
 * Holds the scene data of a level and answers the level flow through the LevelSetup overrides, so
 * callers need not know this class. The bus is not set up front: placement looks it up and moves
 * it to the current start point.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/routine/routine.h"
#include "game/state/LevelSetup.h"

namespace engine {
class GameObject;
class Transform;
} // namespace engine

namespace game {

// One level of one mode: where the bus starts, the objective texts, the cut scenes and the time.
class LevelController : public LevelSetup {
public:
    engine::Ref<engine::Transform> Startposition;
    bool isCutSceneOnstart = false;
    std::vector<std::string> objective;
    // Overwritten with the registered bus at each successful placement.
    engine::Ref<engine::GameObject> player;
    std::vector<engine::Ref<engine::GameObject>> CutScenes;
    bool isFirstTimCutScene = false;
    engine::Ref<engine::GameObject> FirstTimeCutScene;
    float levelTime = 0;

    void awake() override;
    void start() override;

    void EnableCutScenes(int index) override;
    void Respwon() override;
    // Only the reference changes here; the bus stays where it is until the next placement.
    void moveRespawnPoint(const engine::Ref<engine::Transform>& point) override { Startposition = point; }
    bool opensWithCutScene() const override { return isCutSceneOnstart; }
    float timeLimit() const override { return levelTime; }
    engine::Routine InilizationPlayer();

    static void reflect(engine::Reflector<LevelController>& r);

private:
    void placePlayer();
};

} // namespace game
