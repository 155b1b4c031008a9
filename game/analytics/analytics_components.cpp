/*
 * Adds the analytics component type to the shared registry under its class name.
 */
#include "game/analytics/analytics_components.h"

#include "engine/core/reflect.h"
#include "game/analytics/FbAnalytics.h"

namespace game {

void registerAnalyticsComponents() { engine::ComponentRegistry::instance().add<FbAnalytics>("FbAnalytics"); }

} // namespace game
