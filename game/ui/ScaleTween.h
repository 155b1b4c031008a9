#pragma once

#include "engine/core/component.h"
#include "engine/core/reflect.h"

namespace game {

// An x/y scale pulse of a UI element, in real time (an icon that breathes, a bar that grows).
class ScaleTween : public engine::Component {
public:
    bool isX = false;
    bool isY = false;
    bool isLoop = true;
    bool isYoYo = false;
    float startX = 0;
    float endX = 0;
    float startY = 0;
    float endY = 0;
    float duration = 2;

    void onEnable() override;

    static void reflect(engine::Reflector<ScaleTween>& r);
};

} // namespace game
