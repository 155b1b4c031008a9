/*
 * Turns a text into the starting mode, level and bus. It is split at commas, then the pieces are
 * parsed and range-checked in order, so the error names the first bad value. The play state is
 * written only after all three have passed.
 */
#include "game/state/start_argument.h"

#include <charconv>
#include <vector>

#include "game/state/constant.h"
#include "game/state/numbering.h"

namespace game {
namespace {

struct Part {
    const char* name;
    int low;
    int high;
};

} // namespace

bool applyStartArgument(std::string_view text, std::string& error) {
    static const Part parts[] = {{"mode", kCareerDay, kModeCount}, {"level", 1, constant::totallevel}, {"bus", 1, constant::totalcharcter}};
    const std::string shown = "--start \"" + std::string(text) + "\"";
    std::vector<std::string_view> pieces;
    for (size_t from = 0;;) {
        size_t comma = text.find(',', from);
        // An empty piece is kept: "1,,3" gives three pieces and fails below as a bad number, while
        // "1,2" fails the count.
        pieces.push_back(text.substr(from, comma == std::string_view::npos ? std::string_view::npos : comma - from));
        if (comma == std::string_view::npos) break;
        from = comma + 1;
    }
    if (pieces.size() != 3) {
        error = shown + ": expected MODE,LEVEL,BUS (three whole numbers separated by commas)";
        return false;
    }
    int values[3] = {};
    for (size_t i = 0; i < 3; ++i) {
        const Part& p = parts[i];
        std::string_view piece = pieces[i];
        auto [end, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), values[i]);
        // `from_chars` stops at the first character it cannot use, so "3x" parses as 3 and only
        // the end check rejects it. A leading space or plus sign, or an overflow, gives an error
        // code.
        if (piece.empty() || ec != std::errc() || end != piece.data() + piece.size()) {
            error = shown + ": the " + std::string(p.name) + " \"" + std::string(piece) + "\" is not a whole number";
            return false;
        }
        if (values[i] < p.low || values[i] > p.high) {
            error = shown + ": the " + std::string(p.name) + " must be from " + std::to_string(p.low) + " to " +
                    std::to_string(p.high) + ", got " + std::to_string(values[i]);
            return false;
        }
    }
    constant::currentMode = values[0];
    constant::currentLevel = values[1];
    constant::currentPlayer = values[2];
    if (values[0] == kCareerDay) constant::additiveSceneDayNightIndex = kDayEnvironment;
    if (values[0] == kCareerNight) constant::additiveSceneDayNightIndex = kNightEnvironment;
    return true;
}

} // namespace game
