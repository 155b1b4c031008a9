/*
 * Turns a subtitle clip into a playable that carries its own copy of the line.
 */
#include "game/environment/SubtitleClip.h"

#include <memory>

#include "game/environment/SubtitleBehaviour.h"

namespace game {

engine::Playable& SubtitleClip::CreatePlayable(engine::PlayableGraph& graph, engine::GameObject& /*owner*/) {
    auto behaviour = std::make_unique<SubtitleBehaviour>();
    behaviour->subtitleText = subtitleText;
    // The graph takes over the behaviour, so it must not be touched after this.
    return graph.create(std::move(behaviour));
}

void SubtitleClip::reflect(engine::Reflector<SubtitleClip>& r) {
    reflectTiming(r);
    r.field("subtitleText", &SubtitleClip::subtitleText);
}

} // namespace game
