#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/reflect.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween_handle.h"

namespace engine {
class RectTransform;
class TweenScheduler;
} // namespace engine

namespace game {

// The general UI preset: each time its element is shown it moves, scales, fades and shakes it as
// its fields say, in real time, so panels shown on a paused game still animate.
class TweenManager : public engine::Component {
public:
    bool isScale = false;
    bool isScaleLoop = false;
    float startScale = 2;
    float endScale = 1;
    float delayDuration = 0;
    engine::LoopType scaleLoopType = engine::LoopType::Yoyo;

    bool isPosition = true;
    bool isLoopable = false;
    float positionDelay = 0;
    bool isX = false;
    float startX = 0;
    float endX = 0;
    bool isY = true;
    float startY = 0;
    float endY = 0;

    bool isShake = false;
    float strength = 0;
    float shakeDuration = 0;
    bool shakeLoop = false;
    engine::LoopType shakeLoopType = engine::LoopType::Yoyo;

    bool isFade = false;
    bool isChild = true;
    bool isLoop = false;
    engine::LoopType fadeLoopType = engine::LoopType::Yoyo;
    float startFadeVal = 1;
    float endFadeVal = 0;

    float duration = 1;
    engine::Ease ease = engine::Ease::Linear;

    // The click of the sound service when the element is shown, and when its scale tween ends.
    bool playSound = false;
    bool playscalesound = false;

    void onEnable() override;

    // One more shake of the element, in game time; run when the scale tween ends.
    void Shake();

    static void reflect(engine::Reflector<TweenManager>& r);

private:
    engine::RectTransform* rect() const;
    engine::TweenScheduler& scheduler() const;
    void move(engine::RectTransform& rect);
    void scale(engine::RectTransform& rect);
    void fade();

    // The fades it started on images and labels, which are keyed to them rather than to the element.
    std::vector<engine::TweenHandle> fades_;
};

} // namespace game
