/*
 * Enters the vehicle component types in the shared component registry under fixed string names;
 * scenes refer to those strings, so renaming one breaks them.
 */
#include "engine/vehicle/vehicle_components.h"

#include "engine/core/reflect.h"
#include "engine/vehicle/chase_camera.h"
#include "engine/vehicle/path_follower.h"
#include "engine/vehicle/vehicle_controller.h"

namespace engine {

void registerVehicleComponents() {
    auto& registry = ComponentRegistry::instance();
    registry.add<VehicleController>("VehicleController");
    registry.add<ChaseCamera>("ChaseCamera");
    registry.add<PathFollower>("PathFollower");
}

} // namespace engine
