/*
 * Fires clip events as the timeline's time passes their start. Each clip supplies a playable that
 * carries the clip and a fired flag, and the track's mixer walks these inputs every frame, going
 * by time and not by weight.
 */
#include "engine/timeline/signal_track.h"

#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/timeline/playable_graph.h"

namespace engine {
namespace {

class SignalData : public PlayableBehaviour {
public:
    explicit SignalData(SignalClip& clip) : clip(&clip) {}
    Ref<SignalClip> clip;
    bool fired = false;
};

class SignalMixer : public PlayableBehaviour {
public:
    void ProcessFrame(Playable& playable, const FrameData& info, GameObject*) override {
        for (int i = 0; i < playable.inputCount(); ++i) {
            Playable* input = playable.input(i);
            auto* data = input ? input->behaviourAs<SignalData>() : nullptr;
            SignalClip* clip = data ? data->clip.get() : nullptr;
            if (!clip) continue;
            bool due = Time::reached(info.time, clip->startTime);
            // With a start of 2, frames at 1.9, 2.1 and 2.5 fire once, at 2.1; a later frame at
            // 0.5 clears the flag for the next pass.
            if (!due) data->fired = false; // looped back before it
            else if (!data->fired) {
                // Set before the invoke, so a frame evaluated from within the event doesn't fire
                // it again.
                data->fired = true;
                clip->onSignal.invoke();
            }
        }
    }
};

} // namespace

Playable& SignalTrack::CreateTrackMixer(PlayableGraph& graph, GameObject& /*owner*/, int inputCount) {
    return graph.create<SignalMixer>(inputCount);
}

Playable& SignalClip::CreatePlayable(PlayableGraph& graph, GameObject& /*owner*/) {
    return graph.create(std::make_unique<SignalData>(*this));
}

void SignalClip::reflect(Reflector<SignalClip>& r) {
    reflectTiming(r);
    r.field("onSignal", &SignalClip::onSignal);
}

} // namespace engine
