/*
 * Finds a timeline's tracks among its object's direct children and works out its length. Both are
 * computed anew on each call, so edits to tracks or clips show at once.
 */
#include "engine/timeline/timeline.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/timeline/timeline_clip.h"
#include "engine/timeline/timeline_track.h"

namespace engine {

std::vector<TimelineTrack*> Timeline::tracks() const {
    std::vector<TimelineTrack*> out;
    for (Transform* child : transform().children())
        if (auto* track = child->gameObject().getComponent<TimelineTrack>()) out.push_back(track);
    return out;
}

double Timeline::length() const {
    // A positive duration wins even if clips run longer; otherwise clips ending at 2 and 3.5 give
    // 3.5, and no clips give 0.
    if (duration > 0) return duration;
    double end = 0;
    for (TimelineTrack* track : tracks())
        for (TimelineClip* clip : track->clips()) end = std::max(end, clip->end());
    return end;
}

void Timeline::reflect(Reflector<Timeline>& r) { r.field("duration", &Timeline::duration); }

} // namespace engine
