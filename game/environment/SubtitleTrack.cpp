/*
 * Gives a subtitle track its mixer, with one input for each of the inputCount clips.
 */
#include "game/environment/SubtitleTrack.h"

#include "game/environment/SubtitleTrackMixer.h"

namespace game {

engine::Playable& SubtitleTrack::CreateTrackMixer(engine::PlayableGraph& graph, engine::GameObject& /*owner*/, int inputCount) {
    return graph.create<SubtitleTrackMixer>(inputCount);
}

} // namespace game
