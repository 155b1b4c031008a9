#pragma once

#include "engine/timeline/playable_graph.h"

namespace game {

// Writes the subtitle under the playhead into the bound label and fades the label with the clip's
// weight; between clips the label is empty and transparent. A later clip with weight wins.
class SubtitleTrackMixer : public engine::PlayableBehaviour {
public:
    void ProcessFrame(engine::Playable& playable, const engine::FrameData& info, engine::GameObject* playerData) override;
};

} // namespace game
