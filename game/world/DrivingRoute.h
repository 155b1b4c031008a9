#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/reflect.h"

namespace game {

// The way a level is meant to be driven, as road centre points from the start to the finish, with
// the speed a careful driver keeps. The autopilot follows the route of the active level.
class DrivingRoute : public engine::Component {
public:
    std::vector<engine::Vec3> points;
    float cruiseSpeed = 40.0f;  // km/h on straights
    float cornerSpeed = 18.0f;  // km/h through sharp turns

    static void reflect(engine::Reflector<DrivingRoute>& r);
};

} // namespace game
