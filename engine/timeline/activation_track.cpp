/*
 * Switches a bound object on and off from the weights of an activation track's inputs. The track
 * creates one mixer per graph and gives it the chosen end state. Each frame the mixer compares the
 * wanted state with the current one, and when the graph stops it applies the end state.
 */
#include "engine/timeline/activation_track.h"

#include <optional>

#include "engine/core/game_object.h"
#include "engine/timeline/playable_graph.h"

namespace engine {
namespace {

class ActivationMixer : public PlayableBehaviour {
public:
    explicit ActivationMixer(ActivationPostPlayback post) : post_(post) {}

    void ProcessFrame(Playable& playable, const FrameData&, GameObject* bound) override {
        if (!bound) return;
        // Taken once, before the first change, so that Revert restores the state from before
        // playback and not one set by the mixer.
        if (!before_) before_ = bound->activeSelf();
        bool shown = false;
        // One positive weight is enough: inputs of 0 and 0.3 show the object, all zeros hide it.
        for (int i = 0; i < playable.inputCount(); ++i) shown = shown || playable.inputWeight(i) > 0;
        if (bound->activeSelf() != shown) bound->setActive(shown);
    }

    void OnGraphStop(Playable&, GameObject* bound) override {
        if (!bound) return;
        switch (post_) {
            case ActivationPostPlayback::Active: bound->setActive(true); break;
            case ActivationPostPlayback::Inactive: bound->setActive(false); break;
            case ActivationPostPlayback::Revert:
                // Empty when no frame ran with a bound object; there is nothing to restore then.
                if (before_) bound->setActive(*before_);
                break;
            case ActivationPostPlayback::LeaveAsIs: break;
        }
    }

private:
    ActivationPostPlayback post_;
    std::optional<bool> before_;
};

} // namespace

Playable& ActivationTrack::CreateTrackMixer(PlayableGraph& graph, GameObject& /*owner*/, int inputCount) {
    return graph.create(std::make_unique<ActivationMixer>(postPlaybackState), inputCount);
}

void ActivationTrack::reflect(Reflector<ActivationTrack>& r) {
    reflectBinding(r);
    r.field("postPlaybackState", &ActivationTrack::postPlaybackState);
}

} // namespace engine
