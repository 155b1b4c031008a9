#pragma once

#include <string>
#include <vector>

#include "engine/core/math.h"

namespace engine {
class Runtime;
}

namespace coachline::test {

// What is wrong with the screen's layout, from the UI's own rectangles: every shown text and button
// (one not wholly under an opaque image drawn later) that overlaps another one outside its own
// subtree, and every one that reaches under a banner's rectangle. One line each, naming the paths.
std::vector<std::string> layoutProblems(engine::Runtime& runtime, engine::Vec2 screen);

} // namespace coachline::test
