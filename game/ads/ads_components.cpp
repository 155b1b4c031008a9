/*
 * Enters the ad components in the process-wide registry, each type paired with a string equal to
 * its class name. Only types and names are handed over; no component is created and no ad call is
 * made. The eight entries do not refer to one another.
 */
#include "game/ads/ads_components.h"

#include "engine/core/reflect.h"
#include "game/ads/AppOpen.h"
#include "game/ads/Bannerads.h"
#include "game/ads/Intersitialads.h"
#include "game/ads/MediumBanner.h"
#include "game/ads/RewardedIntersitial.h"
#include "game/ads/Rewardedads.h"
#include "game/ads/adsManager.h"
#include "game/ads/rewardedIntersitialHandler.h"

namespace game {

void registerAdsComponents() {
    auto& registry = engine::ComponentRegistry::instance();
    registry.add<Intersitialads>("Intersitialads");
    registry.add<Rewardedads>("Rewardedads");
    registry.add<RewardedIntersitial>("RewardedIntersitial");
    registry.add<Bannerads>("Bannerads");
    registry.add<MediumBanner>("MediumBanner");
    registry.add<AppOpen>("AppOpen");
    registry.add<rewardedIntersitialHandler>("rewardedIntersitialHandler");
    registry.add<adsManager>("adsManager");
}

} // namespace game
