#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class Transform;
}

namespace game {

// The level being played as the gameplay controller and the world's checkpoints reach it through the
// registry's `currentlevel`. `LevelController` is the one implementation.
class LevelSetup : public engine::Component {
public:
    // Where the bus is put back on a respawn from now on.
    virtual void moveRespawnPoint(const engine::Ref<engine::Transform>& point) = 0;
    virtual void Respwon() = 0;
    virtual void EnableCutScenes(int index) = 0;
    virtual bool opensWithCutScene() const = 0;
    // Seconds on the level timer at the start of the drive.
    virtual float timeLimit() const = 0;
};

} // namespace game
