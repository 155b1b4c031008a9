#pragma once

#include "engine/core/component.h"
#include "engine/core/reflect.h"
#include "engine/routine/routine.h"

namespace game {

// Receives the events the animated models fire, so an animation that names one always finds it;
// the events themselves need no action.
class AnimationEvents : public engine::Component {
public:
    void PassengerOff() {}
    void PassengerOn() {}
    void FrontDoorOpen() {}
    void FuelFiller() {}
    void ColliderActiveForSit() {}
    void AdShowFun() {}
    void cruiseControllStop() {}
    engine::Routine FillerDelay();

    static void reflect(engine::Reflector<AnimationEvents>& r);
};

} // namespace game
