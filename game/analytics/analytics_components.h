#pragma once

namespace game {

// Registers FbAnalytics under its scene name.
void registerAnalyticsComponents();

} // namespace game
