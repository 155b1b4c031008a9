#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/reflect.h"

namespace engine {

class Playable;
class PlayableGraph;
class TimelineClip;

// A row of a timeline, kept on a child object of the timeline's object: its clips are the clip
// components on its own children, in order, and its mixer combines them for the bound object.
class TimelineTrack : public Component {
public:
    Ref<GameObject> binding;
    bool muted = false;

    std::vector<TimelineClip*> clips() const;

    // The playable that mixes this track's `inputCount` clips; by default one that does nothing.
    virtual Playable& CreateTrackMixer(PlayableGraph& graph, GameObject& owner, int inputCount);

    // Every track class declares these fields first.
    template <class T>
    static void reflectBinding(Reflector<T>& r) {
        r.field("binding", &TimelineTrack::binding).field("muted", &TimelineTrack::muted);
    }
};

} // namespace engine
