/*
 * Starts the highlight's slide when the element is enabled: it is placed at its start, then
 * tweened to its end in real time, once or endlessly.
 */
#include "game/ui/btnShine.h"

#include "engine/core/console.h"
#include "engine/core/game_object.h"
#include "engine/tween/ui_tweens.h"

namespace game {

void btnShine::onEnable() {
    auto* rect = dynamic_cast<engine::RectTransform*>(&transform());
    if (!rect) {
        engine::Console::log("btnShine on \"" + gameObject().name() + "\" needs a UI element (RectTransform)");
        return;
    }
    // Axes that are switched off take this value at both ends. With only isX on, startX -100, endX
    // 100 and y at 8, the slide runs from (-100, 8) to (100, 8).
    const engine::Vec2 now = rect->anchoredPosition();
    rect->setAnchoredPosition({isX ? startX : now.x, isY ? startY : now.y});
    const engine::Vec2 end{isX ? endX : now.x, isY ? endY : now.y};
    auto tween = engine::tweenAnchoredPosition(engine::installTweens(gameObject().runtime()), *rect, end, duration);
    tween.setUpdate(true);
    // -1 repeats without end, and Restart begins each round at the start position instead of
    // running back.
    if (isLoop) tween.setLoops(-1, engine::LoopType::Restart);
}

void btnShine::reflect(engine::Reflector<btnShine>& r) {
    r.field("isX", &btnShine::isX)
        .field("isY", &btnShine::isY)
        .field("isLoop", &btnShine::isLoop)
        .field("startX", &btnShine::startX)
        .field("endX", &btnShine::endX)
        .field("startY", &btnShine::startY)
        .field("endY", &btnShine::endY)
        .field("duration", &btnShine::duration);
}

} // namespace game
