#pragma once

namespace game {

// Modes as the play state, the preference keys ("unlocklevel" + level + mode) and the analytics
// events number them. Unscoped so that they compare with the play state's plain integers.
enum GameMode : int { kCareerDay = 1, kCareerNight = 2, kRacing = 3 };
inline constexpr int kModeCount = 3;

// Build indices of the scenes. The environments are loaded on top of the menu or gameplay scene.
enum BuildIndex : int { kBootScene = 0, kMenuScene = 1, kGameplayScene = 2, kDayEnvironment = 3, kNightEnvironment = 4 };

} // namespace game
