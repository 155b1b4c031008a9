#pragma once

#include "engine/core/reflect.h"
#include "engine/timeline/timeline_track.h"

namespace game {

// A timeline track of subtitle clips, bound to a text label.
class SubtitleTrack : public engine::TimelineTrack {
public:
    engine::Playable& CreateTrackMixer(engine::PlayableGraph& graph, engine::GameObject& owner, int inputCount) override;

    static void reflect(engine::Reflector<SubtitleTrack>& r) { reflectBinding(r); }
};

} // namespace game
