#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/reflect.h"

namespace engine {

class TimelineTrack;

// A timeline: tracks of clips on one clock. The tracks are the track components on this object's
// children, in order. Written in a scene, or kept in a prefab file and instanced with its
// bindings as overrides; a director plays it. The object may stay inactive: it is only read.
class Timeline : public Component {
public:
    // Seconds; 0 means "until the last clip ends".
    float duration = 0;

    std::vector<TimelineTrack*> tracks() const;
    double length() const;

    static void reflect(Reflector<Timeline>& r);
};

} // namespace engine
