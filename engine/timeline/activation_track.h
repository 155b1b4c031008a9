#pragma once

#include "engine/core/reflect.h"
#include "engine/timeline/timeline_clip.h"
#include "engine/timeline/timeline_track.h"

namespace engine {

// What an activation track leaves its object as when the director stops. Stored as integers.
enum class ActivationPostPlayback { Active = 0, Inactive = 1, Revert = 2, LeaveAsIs = 3 };

// Keeps its bound object active while one of its clips is under the playhead and inactive
// otherwise.
class ActivationTrack : public TimelineTrack {
public:
    ActivationPostPlayback postPlaybackState = ActivationPostPlayback::LeaveAsIs;

    Playable& CreateTrackMixer(PlayableGraph& graph, GameObject& owner, int inputCount) override;

    static void reflect(Reflector<ActivationTrack>& r);
};

// A stretch of time in which an activation track's object is shown.
class ActivationClip : public TimelineClip {
public:
    static void reflect(Reflector<ActivationClip>& r) { reflectTiming(r); }
};

} // namespace engine
