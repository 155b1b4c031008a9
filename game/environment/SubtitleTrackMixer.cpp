/*
 * Each frame picks one subtitle from the weighted inputs and writes its text and opacity to the
 * label.
 */
#include "game/environment/SubtitleTrackMixer.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/ui/text.h"
#include "game/environment/SubtitleBehaviour.h"

namespace game {

void SubtitleTrackMixer::ProcessFrame(engine::Playable& playable, const engine::FrameData& /*info*/,
                                      engine::GameObject* playerData) {
    engine::Text* label = playerData ? playerData->getComponent<engine::Text>() : nullptr;
    // A label whose richText() is false is left untouched, not even cleared.
    if (!label || !label->richText()) return;
    std::string text;
    float alpha = 0;
    for (int i = 0; i < playable.inputCount(); ++i) {
        float weight = playable.inputWeight(i);
        engine::Playable* input = playable.input(i);
        auto* line = input ? input->behaviourAs<SubtitleBehaviour>() : nullptr;
        // With weights 0.3 and 0.7 on inputs 0 and 1, the second line shows at alpha 0.7.
        if (weight > 0 && line) {
            text = line->subtitleText;
            alpha = weight;
        }
    }
    label->setText(text);
    label->setColor({1, 1, 1, alpha});
}

} // namespace game
