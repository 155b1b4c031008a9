#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/reflect.h"

namespace engine {
class GameObject;
}

namespace game {

class AutoMoveAndRotate;

// On every traffic car (and on the racing opponent's path carrier): stops and restarts its wheel
// spinners when a bus holds it up, and blows the car up when a bus rams it at night or in a race.
class trafficController : public engine::Component {
public:
    std::vector<engine::Ref<AutoMoveAndRotate>> tireMovingScritp;
    engine::Ref<engine::GameObject> explosionParticles;
    bool isOppentControllers = false;

    void PauseResumeTireMovement(bool state);

    void onCollisionEnter(const engine::Collision& collision) override;

    static void reflect(engine::Reflector<trafficController>& r);
};

} // namespace game
