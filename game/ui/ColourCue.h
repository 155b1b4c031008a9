#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/reflect.h"

namespace game {

// A red or green cue (the brake and GO buttons, a pop-up's mark) that takes `safeColor` instead of
// `normalColor` while the colour-blind mode is on. It colours the Image on its object, or else
// the Text, and follows the setting as soon as it changes.
class ColourCue : public engine::Component {
public:
    engine::Color normalColor{1, 0, 0, 1};
    engine::Color safeColor{1, 0.55f, 0.1f, 1};

    void onEnable() override;
    void update() override;

    static void reflect(engine::Reflector<ColourCue>& r);

private:
    void paint();

    int shown_ = -1; // the settings version painted
};

} // namespace game
