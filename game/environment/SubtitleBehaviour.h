#pragma once

#include <string>

#include "engine/timeline/playable_graph.h"

namespace game {

// A subtitle clip's line, copied into its playable when the timeline starts playing.
class SubtitleBehaviour : public engine::PlayableBehaviour {
public:
    std::string subtitleText;
};

} // namespace game
