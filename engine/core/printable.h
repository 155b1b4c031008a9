#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// Bytes of outside text a console line shows before it cuts: enough for any path, label or key a
// person wrote, short enough that a runaway line never floods the console.
constexpr size_t kPrintableLimit = 200;

// Outside text (a script line, a stored value, a file name) made safe for one console line:
// tab, line breaks and other control bytes, and bytes that are not part of valid UTF-8, are
// written as \t, \n, \r or \xNN; text past `limit` bytes is cut and ends with a note of its full
// size, so the line never breaks in two or echoes megabytes.
std::string printable(std::string_view text, size_t limit = kPrintableLimit);

} // namespace engine
