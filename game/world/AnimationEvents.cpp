/*
 * Publishes the empty event handlers by name, so that an animation event can find its target.
 */
#include "game/world/AnimationEvents.h"

namespace game {

// The co_await makes this a coroutine; it waits for the end of the frame and finishes with no
// other effect.
engine::Routine AnimationEvents::FillerDelay() { co_await engine::endOfFrame(); }

void AnimationEvents::reflect(engine::Reflector<AnimationEvents>& r) {
    r.method("PassengerOff", &AnimationEvents::PassengerOff)
        .method("PassengerOn", &AnimationEvents::PassengerOn)
        .method("FrontDoorOpen", &AnimationEvents::FrontDoorOpen)
        .method("FuelFiller", &AnimationEvents::FuelFiller)
        .method("ColliderActiveForSit", &AnimationEvents::ColliderActiveForSit)
        .method("AdShowFun", &AnimationEvents::AdShowFun)
        .method("cruiseControllStop", &AnimationEvents::cruiseControllStop);
}

} // namespace game
