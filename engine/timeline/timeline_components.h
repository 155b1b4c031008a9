#pragma once

namespace engine {

// Registers the timeline, its director and the built-in tracks and clips (activation, transform,
// signal) under their class names.
void registerTimelineComponents();

} // namespace engine
