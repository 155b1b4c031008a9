/*
 * Blends the poses of a track's clips and writes the result to the bound object. Each clip's
 * playable carries a TransformClipData that leads the mixer back to the clip, and the track's
 * mixer playable runs TransformMixer. On each frame the mixer asks every weighted clip for its
 * pose at the input's local time, sums the poses by weight and divides by the total.
 */
#include "engine/timeline/transform_track.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/timeline/playable_graph.h"

namespace engine {
namespace {

class TransformClipData : public PlayableBehaviour {
public:
    explicit TransformClipData(TransformClip& clip) : clip(&clip) {}
    // A Ref rather than a plain pointer, so the mixer can see that the clip is gone and pass it
    // over.
    Ref<TransformClip> clip;
};

class TransformMixer : public PlayableBehaviour {
public:
    explicit TransformMixer(bool local) : local_(local) {}

    void ProcessFrame(Playable& playable, const FrameData&, GameObject* bound) override {
        if (!bound) return;
        float total = 0;
        Vec3 position{0, 0, 0};
        Vec4 rotation{0, 0, 0, 0};
        // Replaced by the first contributing clip's rotation, which decides the side the others
        // are flipped to.
        Quat first{1, 0, 0, 0};
        for (int i = 0; i < playable.inputCount(); ++i) {
            float w = playable.inputWeight(i);
            Playable* input = playable.input(i);
            auto* data = input ? input->behaviourAs<TransformClipData>() : nullptr;
            TransformClip* clip = data ? data->clip.get() : nullptr;
            if (w <= 0 || !clip) continue;
            Quat q = clip->rotationAt(input->time());
            if (total == 0) first = q;
            // quaternions q and -q are one rotation: add them all on the same side
            if (glm::dot(first, q) < 0) q = -q;
            position += w * clip->positionAt(input->time());
            // The sum holds w in its x component, matching the w, x, y, z order the Quat
            // constructor takes below.
            rotation += w * Vec4(q.w, q.x, q.y, q.z);
            total += w;
        }
        // With no clip contributing, nothing is written and the object keeps its pose.
        if (total <= 0) return;
        Transform& t = bound->transform();
        Quat q = glm::normalize(Quat(rotation.x, rotation.y, rotation.z, rotation.w));
        if (local_) {
            // Dividing by the total makes weights relative: a lone clip at weight 0.3 still gives
            // its full pose, not one pulled towards the origin.
            t.setLocalPosition(position / total);
            t.setLocalRotation(q);
        } else {
            t.setPositionAndRotation(position / total, q);
        }
    }

private:
    bool local_;
};

} // namespace

float TransformClip::fraction(double local) const {
    // A clip without length shows its end pose. Otherwise 1 second into a 4 second clip is 0.25
    // before easing, and times outside the clip hold its nearer end.
    float t = duration > 0 ? static_cast<float>(local / duration) : 1.0f;
    return evaluateEase(ease, std::clamp(t, 0.0f, 1.0f));
}

Vec3 TransformClip::positionAt(double local) const { return glm::mix(startPosition, endPosition, fraction(local)); }

Quat TransformClip::rotationAt(double local) const {
    return glm::slerp(quatFromEuler(startRotation), quatFromEuler(endRotation), fraction(local));
}

Playable& TransformClip::CreatePlayable(PlayableGraph& graph, GameObject& /*owner*/) {
    return graph.create(std::make_unique<TransformClipData>(*this));
}

void TransformClip::reflect(Reflector<TransformClip>& r) {
    reflectTiming(r);
    r.field("startPosition", &TransformClip::startPosition)
        .field("startRotation", &TransformClip::startRotation)
        .field("endPosition", &TransformClip::endPosition)
        .field("endRotation", &TransformClip::endRotation)
        .field("ease", &TransformClip::ease);
}

Playable& TransformTrack::CreateTrackMixer(PlayableGraph& graph, GameObject& /*owner*/, int inputCount) {
    // localSpace is copied into the mixer, so a change made while playing shows after the next
    // build.
    return graph.create(std::make_unique<TransformMixer>(localSpace), inputCount);
}

void TransformTrack::reflect(Reflector<TransformTrack>& r) {
    reflectBinding(r);
    r.field("localSpace", &TransformTrack::localSpace);
}

} // namespace engine
