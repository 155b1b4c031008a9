/*
 * Fills the engine's shared component registry with this layer's types, pairing each C++ class
 * with the string that stands for it in scene data. It only registers, and creates no component
 * itself, so it has to run before a scene that uses these types is read.
 */
#include "game/world/world_components.h"

#include "engine/core/reflect.h"
#include "engine/graphics/sprite_renderer.h"
#include "engine/ui/sprite.h"
#include "game/environment/AutoTyping.h"
#include "game/environment/EnvirnmentController.h"
#include "game/state/GameManager.h"
#include "game/world/AnimationEvents.h"
#include "game/world/AutoMoveAndRotate.h"
#include "game/world/Autopilot.h"
#include "game/world/BusControls.h"
#include "game/world/DecisionCheckFailedandCompleteRacingMode.h"
#include "game/world/DrivingRoute.h"
#include "game/world/Gateopen.h"
#include "game/world/ParkingPoints.h"
#include "game/world/PassangerMove.h"
#include "game/world/PlayerController.h"
#include "game/world/RouteGuide.h"
#include "game/world/Speedometer.h"
#include "game/world/VehicleLamps.h"
#include "game/world/WalkCycle.h"
#include "game/world/checkPoints.h"
#include "game/world/doorHandler.h"
#include "game/world/trafficController.h"

namespace game {

void registerWorldComponents() {
    // Held by reference, so the additions below land in the shared registry and not in a copy.
    auto& registry = engine::ComponentRegistry::instance();
    // The string must match a component's "type" in the scene files letter for letter, odd
    // spellings included. Renaming a class therefore means either keeping its string or changing
    // the scenes with it, or the type is reported as unknown.
    registry.add<PlayerController>("PlayerController");
    registry.add<GameManager>("GameManager");
    registry.add<AutoMoveAndRotate>("AutoMoveAndRotate");
    registry.add<trafficController>("trafficController");
    registry.add<checkPoints>("checkPoints");
    registry.add<doorHandler>("doorHandler");
    registry.add<Gateopen>("Gateopen");
    registry.add<AnimationEvents>("AnimationEvents");
    registry.add<PassangerMove>("PassangerMove");
    registry.add<ParkingPoints>("ParkingPoints");
    registry.add<DecisionCheckFailedandCompleteRacingMode>("DecisionCheckFailedandCompleteRacingMode");
    registry.add<BusControls>("BusControls");
    registry.add<DrivingRoute>("DrivingRoute");
    registry.add<Autopilot>("Autopilot");
    registry.add<WalkCycle>("WalkCycle");
    registry.add<Speedometer>("Speedometer");
    registry.add<RouteGuide>("RouteGuide");
    registry.add<VehicleLamps>("VehicleLamps");
}

} // namespace game
