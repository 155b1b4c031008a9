#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/routine/routine.h"

namespace engine {
class Animator;
}

namespace game {

// A door that plays its animation when switched on, or a gate that swings open for a vehicle and
// shut again a while after it has gone.
class doorHandler : public engine::Component {
public:
    engine::Ref<engine::Animator> dooranimator;
    bool isOpenDoor = false;
    bool isCloseDoor = false;
    bool isGate = false;
    float GateSpeed = 1;
    engine::Vec3 openGateValue{0, 0, 0};
    engine::Vec3 closeGateValue{0, 0, 0};

    void onEnable() override;

    void OpenGate();
    void CloseGate();

    static void reflect(engine::Reflector<doorHandler>& r);

private:
    engine::Routine closeLater();
};

} // namespace game
