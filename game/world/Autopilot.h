#pragma once

#include <cstddef>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/reflect.h"

namespace engine {
class Runtime;
class VehicleController;
} // namespace engine

namespace game {

class DrivingRoute;

// Drives the player's bus along the active level's route the way a player would: it presses the
// start panel's and the start engine button, fastens the seat belt once it may drive, switches the
// headlights on at night, then steers, accelerates and brakes through the "Horizontal" and
// "Vertical" input axes that the driving controls read.
class Autopilot : public engine::Component {
public:
    float lookAhead = 9.0f;   // metres ahead of the bus the steering aims at, at rest
    float wheelBase = 7.0f;   // metres between the axles

    void update() override;
    void onDisable() override;

    static void reflect(engine::Reflector<Autopilot>& r);

private:
    DrivingRoute* findRoute();
    void drive(engine::VehicleController& bus, const DrivingRoute& route);
    engine::Vec3 pointAhead(const DrivingRoute& route, const engine::Vec3& from, float distance) const;
    void setAxes(float horizontal, float vertical);
    void followSegment(const DrivingRoute& route, const engine::Vec3& pos);

    engine::Ref<DrivingRoute> route_;
    size_t segment_ = 0;
    engine::Vec3 lastPos_{};
    bool placed_ = false; // segment_ was found for the bus where it now stands
    bool beltPressed_ = false;
};

// Adds an autopilot that survives scene loads, so every level the game opens is driven.
void enableAutopilot(engine::Runtime& runtime);

} // namespace game
