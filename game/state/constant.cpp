/*
 * Holds the play state as static values and maps names plus numbers to integer preferences. A hook
 * registered at static initialisation resets the state for each new runtime; the stored
 * preferences are not touched by that reset.
 */
#include "game/state/constant.h"

#include "engine/core/runtime.h"
#include "engine/prefs/prefs.h"
#include "game/state/numbering.h"

namespace game {

int constant::currentLevel = 1;
int constant::currentPlayer = 0;
int constant::currentMode = 0;
int constant::additiveSceneDayNightIndex = kDayEnvironment;
int constant::selectedtexurecolor = 0;
bool constant::isLevelSelectionFromGamePlay = false;

namespace {
// Each runtime is one run of the game, and the play state starts every run at its start values.
const bool resetsEachRun = (engine::Runtime::addRunStartHook(&constant::resetPlayState), true);

std::string key(std::string_view name, int a) { return std::string(name) + std::to_string(a); }
// The numbers are joined without a separator: level 11 in mode 1 gives "unlocklevel111". This
// stays unambiguous while modes have one digit, since the last digit is then the mode.
std::string key(std::string_view name, int a, int b) { return key(name, a) + std::to_string(b); }
} // namespace

void constant::setPrefValue(std::string_view name, int value) { engine::Prefs::setInt(name, value); }
// Here the value comes before the id, whereas the four-argument overload takes the value last.
void constant::setPrefValue(std::string_view name, int value, int idNo) { engine::Prefs::setInt(key(name, idNo), value); }
void constant::setPrefValue(std::string_view name, int levelnumber, int modenumber, int lockstate) {
    engine::Prefs::setInt(key(name, levelnumber, modenumber), lockstate);
}
int constant::getPrefValue(std::string_view name) { return engine::Prefs::getInt(name, 0); }
int constant::getPrefValue(std::string_view name, int idNo) { return engine::Prefs::getInt(key(name, idNo), 0); }
int constant::getPrefValue(std::string_view name, int levelnumber, int modenumber) {
    return engine::Prefs::getInt(key(name, levelnumber, modenumber), 0);
}

// Repeats the initial values given above; a field added there needs a line here too, or it would
// carry over into the next run.
void constant::resetPlayState() {
    currentLevel = 1;
    currentPlayer = 0;
    currentMode = 0;
    additiveSceneDayNightIndex = kDayEnvironment;
    selectedtexurecolor = 0;
    isLevelSelectionFromGamePlay = false;
}

} // namespace game
