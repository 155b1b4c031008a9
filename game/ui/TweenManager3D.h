#pragma once

#include "engine/core/component.h"
#include "engine/core/reflect.h"
#include "engine/tween/ease.h"

namespace game {

// Moves and scales a 3D prop into place each time it is shown, in game time.
class TweenManager3D : public engine::Component {
public:
    bool isScale = false;
    float startScale = 2;
    float endscale = 1;
    bool isPosition = true;
    bool isX = false;
    float startX = 0;
    float endX = 0;
    bool isY = true;
    float startY = 0;
    float endY = 0;
    bool isZ = true;
    float startZ = 0;
    float endZ = 0;
    float duration = 1;
    engine::Ease ease = engine::Ease::Linear;

    void onEnable() override;

    static void reflect(engine::Reflector<TweenManager3D>& r);
};

} // namespace game
