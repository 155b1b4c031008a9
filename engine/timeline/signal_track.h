#pragma once

#include "engine/core/reflect.h"
#include "engine/core/scene_event.h"
#include "engine/timeline/timeline_clip.h"
#include "engine/timeline/timeline_track.h"

namespace engine {

// Fires each of its clips' actions once when the playhead reaches the clip's start time (again after
// the timeline loops back past it). A jump forward fires every clip it passes, in order.
class SignalTrack : public TimelineTrack {
public:
    Playable& CreateTrackMixer(PlayableGraph& graph, GameObject& owner, int inputCount) override;

    static void reflect(Reflector<SignalTrack>& r) { reflectBinding(r); }
};

// One signal: the actions fired at `startTime` (its duration does not matter).
class SignalClip : public TimelineClip {
public:
    SceneEvent onSignal;

    Playable& CreatePlayable(PlayableGraph& graph, GameObject& owner) override;

    static void reflect(Reflector<SignalClip>& r);
};

} // namespace engine
