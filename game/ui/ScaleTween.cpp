/*
 * Sets the start scale on enable and tweens to the end scale, on the chosen axes only; the tween
 * also runs while game time stands still.
 */
#include "game/ui/ScaleTween.h"

#include "engine/core/game_object.h"
#include "engine/tween/tween_scheduler.h"

namespace game {

void ScaleTween::onEnable() {
    engine::Transform& t = transform();
    // Read before the start scale is written, so an axis that is switched off keeps its own value
    // at both ends.
    const engine::Vec3 now = t.localScale();
    // A flat element: the depth scale is 0 from here on.
    t.setLocalScale({isX ? startX : now.x, isY ? startY : now.y, 0});
    const engine::Vec3 end{isX ? endX : now.x, isY ? endY : now.y, 0};
    auto tween = engine::installTweens(gameObject().runtime()).scale(t, end, duration).setUpdate(true);
    // A count of -1 repeats without end.
    if (isLoop) tween.setLoops(-1, isYoYo ? engine::LoopType::Yoyo : engine::LoopType::Restart);
}

void ScaleTween::reflect(engine::Reflector<ScaleTween>& r) {
    r.field("isX", &ScaleTween::isX)
        .field("isY", &ScaleTween::isY)
        .field("isLoop", &ScaleTween::isLoop)
        .field("isYoYo", &ScaleTween::isYoYo)
        .field("startX", &ScaleTween::startX)
        .field("endX", &ScaleTween::endX)
        .field("startY", &ScaleTween::startY)
        .field("endY", &ScaleTween::endY)
        .field("duration", &ScaleTween::duration);
}

} // namespace game
