#pragma once

#include <string>
#include <string_view>

#include "engine/core/printable.h"
#include "engine/scene_io/json_tree.h"

namespace engine {

// How messages show a value from a file: compact JSON, cut off after 60 characters, so that a huge
// or deeply nested value costs a short line and no recursion.
std::string excerpt(const JsonValue& v);
// A string from a file as JSON writes it, quotes included, cut off like an excerpt.
std::string quote(std::string_view s);
// Names from a file (objects, ids, fields) in messages: made printable, and short.
std::string shownName(std::string_view s);
// "a list", "an integer", ...
const char* kindOf(const JsonValue& v);
// "got a list [1,2]": the tail of a message about a value of the wrong kind.
std::string got(const JsonValue& v);

} // namespace engine
