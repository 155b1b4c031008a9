#pragma once

namespace engine {

// Registers VehicleController, ChaseCamera and PathFollower by their scene names.
void registerVehicleComponents();

} // namespace engine
