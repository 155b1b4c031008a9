#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/routine/routine.h"

namespace engine {
class Animator;
class GameObject;
class Transform;
} // namespace engine

namespace game {

// One passenger of a bus stop: walks to the bus's door and climbs in, or climbs down and walks
// away. A cut scene switches it on when its turn comes.
class PassangerMove : public engine::Component {
public:
    engine::Ref<engine::Transform> endPosition;
    engine::Ref<engine::GameObject> Passanger;
    engine::Ref<engine::Animator> animator;
    engine::Vec3 saveRotation{0, 0, 0};
    bool isDropPassanger = false;
    bool isnotchangeRotation = false;

    void awake() override;
    void onEnable() override;
    void onTriggerEnter(engine::Collider& other) override;

    void pickup();
    engine::Routine drop();
    void EnterBus();
    void disbaleme();

    static void reflect(engine::Reflector<PassangerMove>& r);

private:
    void freezeBody();
    void walkPath();
};

} // namespace game
