/*
 * Collects a track's clips from its child objects and supplies the mixer used by track classes
 * that do not override CreateTrackMixer.
 */
#include "engine/timeline/timeline_track.h"

#include "engine/core/game_object.h"
#include "engine/timeline/playable_graph.h"
#include "engine/timeline/timeline_clip.h"

namespace engine {

std::vector<TimelineClip*> TimelineTrack::clips() const {
    std::vector<TimelineClip*> out;
    // Looks at direct children only and takes one clip from each. A child without a clip is
    // skipped and leaves no gap in the numbering.
    for (Transform* child : transform().children())
        if (auto* clip = child->gameObject().getComponent<TimelineClip>()) out.push_back(clip);
    return out;
}

Playable& TimelineTrack::CreateTrackMixer(PlayableGraph& graph, GameObject& /*owner*/, int inputCount) {
    return graph.create<PlayableBehaviour>(inputCount);
}

} // namespace engine
