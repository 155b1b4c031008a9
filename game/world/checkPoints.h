#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/reflect.h"

namespace engine {
class Transform;
}

namespace game {

// A checkpoint on a route: when the player's bus passes, the level's respawn pose moves here.
class checkPoints : public engine::Component {
public:
    engine::Ref<engine::Transform> resetPosition;

    void onTriggerEnter(engine::Collider& other) override;

    static void reflect(engine::Reflector<checkPoints>& r);
};

} // namespace game
