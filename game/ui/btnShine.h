#pragma once

#include "engine/core/component.h"
#include "engine/core/reflect.h"

namespace game {

// A highlight sliding across a button over and over, in real time: the element moves from its
// start to its end anchored position and jumps back.
class btnShine : public engine::Component {
public:
    bool isX = false;
    bool isY = false;
    bool isLoop = true;
    float startX = 0;
    float endX = 0;
    float startY = 0;
    float endY = 0;
    float duration = 2;

    void onEnable() override;

    static void reflect(engine::Reflector<btnShine>& r);
};

} // namespace game
