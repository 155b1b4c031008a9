#pragma once

#include <cstdint>
#include <filesystem>

namespace engine {

// Size at which the log and the analytics file of the data folder start over: a level writes
// about 150 bytes to each, so one file holds the last few thousand levels (many runs), and the
// previous file, kept beside it, as many again.
constexpr std::uintmax_t kDataFileLimit = 512 * 1024;

// When `file` has reached `limit` bytes, moves it to "<file>.1" (replacing the one before) so the
// next write starts a new file; the two together never hold much more than twice the limit.
// True when it moved the file. Quiet on failure: the file then simply grows on.
bool rotateFile(const std::filesystem::path& file, std::uintmax_t limit = kDataFileLimit);

} // namespace engine
