#pragma once

#include "engine/core/math.h"
#include "engine/core/reflect.h"
#include "engine/timeline/timeline_clip.h"
#include "engine/timeline/timeline_track.h"
#include "engine/tween/ease.h"

namespace engine {

// Moves its bound object (a camera, a prop) through the poses of its clips. Where clips overlap
// the poses are blended by weight; where no clip is under the playhead the object stays put.
class TransformTrack : public TimelineTrack {
public:
    // Poses are the object's local position and rotation instead of world ones.
    bool localSpace = false;

    Playable& CreateTrackMixer(PlayableGraph& graph, GameObject& owner, int inputCount) override;

    static void reflect(Reflector<TransformTrack>& r);
};

// A move from one pose to another over the clip's length (Euler degrees, turning the shortest way).
class TransformClip : public TimelineClip {
public:
    Vec3 startPosition{0, 0, 0};
    Vec3 startRotation{0, 0, 0};
    Vec3 endPosition{0, 0, 0};
    Vec3 endRotation{0, 0, 0};
    Ease ease = Ease::InOutSine;

    // The pose at `local` seconds into the clip.
    Vec3 positionAt(double local) const;
    Quat rotationAt(double local) const;

    Playable& CreatePlayable(PlayableGraph& graph, GameObject& owner) override;

    static void reflect(Reflector<TransformClip>& r);

private:
    float fraction(double local) const;
};

} // namespace engine
