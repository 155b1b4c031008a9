#pragma once

#include <string>

#include "engine/core/reflect.h"
#include "engine/timeline/timeline_clip.h"

namespace game {

// One line of a cut scene's subtitles, shown while the clip plays.
class SubtitleClip : public engine::TimelineClip {
public:
    std::string subtitleText;

    engine::Playable& CreatePlayable(engine::PlayableGraph& graph, engine::GameObject& owner) override;

    static void reflect(engine::Reflector<SubtitleClip>& r);
};

} // namespace game
