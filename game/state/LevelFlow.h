#pragma once

#include "engine/core/component.h"

namespace engine {
class GameObject;
}

namespace game {

// The gameplay controller as the rest of the gameplay scene calls it: the world reports outcomes,
// seat-belt checks and parking through here without knowing the level layer. `GamePlay` is the one
// implementation; the registry's `gameplay` holds it.
class LevelFlow : public engine::Component {
public:
    // The first of the two to be called decides the level.
    virtual void winGame() = 0;
    virtual void FailedGame() = 0;
    virtual void OnCompleteThreeTwoOne() = 0;

    virtual void SeatBeltPressed() = 0;
    virtual void SetSeatBeltDetails() = 0;
    virtual void activeFaidinout(bool state) = 0;
    virtual void DisableControlswithoutCamera(bool state) = 0;
    virtual void ParkingStartFiller(engine::GameObject* activeobjectaftercomplete) = 0;

    // The object of bus `number` in the gameplay scene, or null.
    virtual engine::GameObject* busObject(int number) const = 0;

    // What a driver standing in for the player reads off the screen.
    virtual bool outcomeDecided() const = 0;
    virtual bool controlsShown() const = 0;
    virtual bool seatBeltFastened() const = 0;
    // The start panel while it shows, else the start engine button while it shows, else null.
    virtual engine::GameObject* startButtonShown() const = 0;
    // The headlight button while it shows (at night), else null.
    virtual engine::GameObject* headlightButtonShown() const = 0;
};

} // namespace game
