/*
 * Exposes the route's points and both speeds by name to the reflection system.
 */
#include "game/world/DrivingRoute.h"

namespace game {

void DrivingRoute::reflect(engine::Reflector<DrivingRoute>& r) {
    r.field("points", &DrivingRoute::points)
        .field("cruiseSpeed", &DrivingRoute::cruiseSpeed)
        .field("cornerSpeed", &DrivingRoute::cornerSpeed);
}

} // namespace game
