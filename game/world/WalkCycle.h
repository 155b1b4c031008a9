#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/reflect.h"

namespace engine {
class Animator;
class Transform;
} // namespace engine

namespace game {

// Swings a figure's arms and legs while its animator walks or climbs, and lets them hang still
// otherwise. The limbs turn about their own x axis at the shoulder and hip.
class WalkCycle : public engine::Component {
public:
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::Transform> leftArm;
    engine::Ref<engine::Transform> rightArm;
    engine::Ref<engine::Transform> leftLeg;
    engine::Ref<engine::Transform> rightLeg;
    // Degrees each way at the height of a stride.
    float swingDegrees = 28;
    float stridesPerSecond = 1.7f;

    void lateUpdate() override;

    static void reflect(engine::Reflector<WalkCycle>& r);

private:
    double phase_ = 0;
    float amount_ = 0; // 0 standing, 1 in full stride
};

} // namespace game
