#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/reflect.h"

namespace game {

// Which axes a wheel spinner moves and turns along.
enum class SpinSpace { Self = 0, World = 1 };

// Turns (and optionally slides) its object at a steady rate: the wheels of traffic cars. `isStop`
// holds it still while the car is held up.
class AutoMoveAndRotate : public engine::Component {
public:
    engine::Vec3 moveUnitsPerSecond{0, 0, 0};
    SpinSpace moveSpace = SpinSpace::Self;
    engine::Vec3 rotateDegreesPerSecond{0, 0, 0};
    SpinSpace rotateSpace = SpinSpace::Self;
    bool ignoreTimescale = false;
    float m_LastRealTime = 0;
    bool isStop = false;

    void start() override;
    void update() override;

    static void reflect(engine::Reflector<AutoMoveAndRotate>& r);
};

} // namespace game
