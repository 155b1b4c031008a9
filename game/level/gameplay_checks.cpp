/*
 * Looks for empty references in a GamePlay and appends a finding for each gap, leaving the scene
 * unchanged. Numbered lists go through checkNumbered, which merges all gaps of a list into one
 * finding, while single panels and the start button go through required. Findings accumulate in
 * the caller's vector, which is not cleared here.
 */
#include "game/level/gameplay_checks.h"

#include <string>

#include "engine/core/game_object.h"
#include "game/level/GamePlay.h"
#include "game/state/constant.h"

namespace game {
namespace {

using Objects = std::vector<engine::Ref<engine::GameObject>>;

// Joins with a comma only between entries: {2, 5} becomes "2, 5", and an empty list gives an empty
// string.
std::string numbers(const std::vector<int>& list) {
    std::string s;
    for (int n : list) s += (s.empty() ? "" : ", ") + std::to_string(n);
    return s;
}

// Entries 1..count of a list indexed by number (entry 0 is not used): which ones are missing.
// `what` names a numbered thing ("level 3 of racing" is "level", " of racing").
void checkNumbered(const Objects& list, int count, const char* field, const char* what, const std::string& of,
                   const std::string& outcome, std::vector<engine::FieldProblem>& found) {
    std::vector<int> missing;
    // The size test must come first, because it guards the indexing; a list that is too short
    // counts as missing its tail. With count 3 and a list of size 3, number 3 is missing even if
    // entries 1 and 2 are set.
    for (int n = 1; n <= count; ++n)
        if (static_cast<size_t>(n) >= list.size() || !list[static_cast<size_t>(n)]) missing.push_back(n);
    if (missing.empty()) return;
    // When every number is missing, a range replaces the long list: for count 3 the text is "any
    // level 1 to 3", but "level 2, 3" if only those two are missing.
    std::string which = static_cast<int>(missing.size()) == count ? "any " + std::string(what) + " 1 to " + std::to_string(count)
                                                                  : std::string(what) + " " + numbers(missing);
    found.push_back({field, "no object for " + which + of + " (entry 0 is not used): " + outcome});
}

void required(const engine::Ref<engine::GameObject>& ref, const char* field, std::vector<engine::FieldProblem>& found) {
    if (!ref) found.push_back({field, "is required: the level flow shows it"});
}

} // namespace

void checkGamePlay(const GamePlay& g, std::vector<engine::FieldProblem>& found) {
    const std::string empty = "such a level would open with nothing in it";
    checkNumbered(g.DayLevels, constant::totallevel, "DayLevels", "level", " of career by day", empty, found);
    checkNumbered(g.Nightlevels, constant::totallevel, "Nightlevels", "level", " of career by night", empty, found);
    checkNumbered(g.Racinglevels, constant::totallevel, "Racinglevels", "level", " of racing", empty, found);
    checkNumbered(g.players, constant::totalcharcter, "players", "bus", "", "a level driven with it would have no bus", found);
    required(g.startPanel, "startPanel", found);
    required(g.controlPanel, "controlPanel", found);
    required(g.startEnginBtn, "startEnginBtn", found);
    required(g.levelCompletePanel, "levelCompletePanel", found);
    required(g.levelFailedPanel, "levelFailedPanel", found);
}

} // namespace game
