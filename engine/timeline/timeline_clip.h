#pragma once

#include "engine/core/component.h"
#include "engine/core/reflect.h"

namespace engine {

class Playable;
class PlayableGraph;

// A stretch of a track, kept on a child object of the track's object (children in order are the
// track's inputs). Its weight is 0 outside [startTime, startTime + duration), climbs linearly to 1 over
// the ease-in and falls back over the ease-out; the track's mixer reads it every frame.
class TimelineClip : public Component {
public:
    float startTime = 0;
    float duration = 1;
    float easeInDuration = 0;
    float easeOutDuration = 0;

    double end() const { return static_cast<double>(startTime) + duration; }
    // With `includeEnd` the clip's last instant counts as inside it: the timeline's final frame
    // holds the end of the clips that end with it.
    float weightAt(double time, bool includeEnd = false) const;

    // The playable this clip feeds into its track's mixer; by default one with no data of its own.
    virtual Playable& CreatePlayable(PlayableGraph& graph, GameObject& owner);

    // Every clip class declares these fields first.
    template <class T>
    static void reflectTiming(Reflector<T>& r) {
        r.field("startTime", &TimelineClip::startTime)
            .field("duration", &TimelineClip::duration)
            .field("easeInDuration", &TimelineClip::easeInDuration)
            .field("easeOutDuration", &TimelineClip::easeOutDuration);
    }
};

} // namespace engine
