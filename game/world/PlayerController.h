#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/reflect.h"

namespace engine {
class PathFollower;
class Rigidbody;
} // namespace engine

namespace game {

// The component on every drivable bus and on the racing opponent. So far it registers its
// vehicle with the scene registry, holds the body that the level freezes for cut scenes and
// parking, and pauses or resumes the opponent's path.
class PlayerController : public engine::Component {
public:
    engine::Ref<engine::Rigidbody> rb;
    bool isOpponentjustforRaceMode = false;
    engine::Ref<engine::PathFollower> parentmoveforspline;

    void onEnable() override;
    void start() override;

    void enableDisablePathFollower(bool state);

    static void reflect(engine::Reflector<PlayerController>& r);
};

} // namespace game
