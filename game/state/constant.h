#pragma once

#include <string>
#include <string_view>

namespace game {

// The play state: which level, mode, bus and environment the next gameplay scene is built for.
// It lives in memory for the whole run and is never stored; the integer pref helpers build the
// composite keys ("unlocklevel" + level + mode) every part of the game uses. The fields stay
// static rather than a runtime service because the game reads and writes them by these names as
// plain values of the app's whole run; each new runtime (one run of the game) puts them back to
// their start values, and the keys they build go to the current runtime's store.
class constant {
public:
    static int currentLevel;
    static int currentPlayer;
    static int currentMode;
    static int additiveSceneDayNightIndex;
    static int selectedtexurecolor;
    static bool isLevelSelectionFromGamePlay;

    static constexpr int totallevel = 11;
    static constexpr int totalcharcter = 6;
    static inline const std::string unlockLevel = "unlocklevel";
    static inline const std::string unlockCharcter = "unlockCharcter";
    static inline const std::string coins = "Coins";
    static inline const std::string Mode = "Mode";

    static void setPrefValue(std::string_view name, int value);
    static void setPrefValue(std::string_view name, int value, int idNo);
    static void setPrefValue(std::string_view name, int levelnumber, int modenumber, int lockstate);
    static int getPrefValue(std::string_view name);
    static int getPrefValue(std::string_view name, int idNo);
    static int getPrefValue(std::string_view name, int levelnumber, int modenumber);

    // Back to the values the app starts with; every new runtime calls it.
    static void resetPlayState();
};

} // namespace game
