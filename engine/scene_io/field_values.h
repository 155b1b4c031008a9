#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/math.h"
#include "engine/scene_io/json_tree.h"

namespace engine {

// Plain values as scene files write them. Each returns false with `error` saying what was wrong
// and leaves `out` as it was.
bool readInteger(const JsonValue& v, int64_t lo, int64_t hi, int64_t& out, std::string& error);
bool readFloat(const JsonValue& v, float& out, std::string& error);
// A list of `minCount` to `maxCount` numbers into out[0..].
bool readFloats(const JsonValue& v, size_t minCount, size_t maxCount, float* out, std::string& error);
// [r, g, b(, a)] in 0..1 or "#rrggbb(aa)".
bool readColor(const JsonValue& v, Color& out, std::string& error);

} // namespace engine
