#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

// One value as the store file holds it. The game writes only integers and texts, but the file
// is the player's: another program may have put a real number, a blob or an integer past the
// game's 32-bit range under any key.
struct PrefValue {
    enum class Kind { Integer, Text, Real, Blob };
    Kind kind = Kind::Integer;
    int64_t integer = 0;
    double real = 0;
    std::string bytes; // Text and Blob

    static PrefValue ofInt(int64_t v) { return {Kind::Integer, v, 0, {}}; }
    static PrefValue ofText(std::string_view t) { return {Kind::Text, 0, 0, std::string(t)}; }
    bool operator==(const PrefValue&) const = default;
};

// How a stored value reads as one of the game's whole numbers.
struct IntReading {
    int value;
    bool exact; // false: the value had to be made to fit (its line goes to the console)
};

// The whole number the game reads for a stored value: an integer in range exactly; an integer
// past the range or a real number saturated at the nearest end of the range (reals cut toward
// zero); a text (even one of digits: the two kinds stay apart, as the game's calls expect), a
// blob or NaN the fallback.
IntReading readInt(const PrefValue& value, int fallback);

// The value as --dump-prefs and scripts see it: integers and reals in decimal, texts as they
// are, blobs as x'..' in hexadecimal.
std::string valueText(const PrefValue& value);

// The value named for a console line: 99999999999, the text "abc", the number 2.5, 4 bytes of data.
std::string describeValue(const PrefValue& value);

} // namespace engine
