#pragma once

namespace game {

// Registers the ad facade, the unit controllers and the rewarded-interstitial prompt by class name.
void registerAdsComponents();

} // namespace game
