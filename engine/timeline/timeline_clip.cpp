#include "engine/timeline/timeline_clip.h"

#include <algorithm>

#include "engine/core/time.h"
#include "engine/timeline/playable_graph.h"

namespace engine {

float TimelineClip::weightAt(double time, bool includeEnd) const {
    // the clip is under the playhead from its start up to, not including, its end
    if (!Time::reached(time, startTime)) return 0;
    if (Time::reached(time, end()) && !(includeEnd && Time::reached(end(), time))) return 0;
    double in = easeInDuration > 0 ? (time - startTime) / easeInDuration : 1.0;
    double out = easeOutDuration > 0 ? (end() - time) / easeOutDuration : 1.0;
    return static_cast<float>(std::clamp(std::min(in, out), 0.0, 1.0));
}

Playable& TimelineClip::CreatePlayable(PlayableGraph& graph, GameObject& /*owner*/) { return graph.create<PlayableBehaviour>(); }

} // namespace engine
