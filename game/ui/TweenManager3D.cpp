/*
 * Puts a 3D object at its start position and scale whenever it is enabled, then tweens it to the
 * end values. The two parts are switched separately, run at the same time and share one duration.
 */
#include "game/ui/TweenManager3D.h"

#include "engine/core/game_object.h"
#include "engine/tween/tween_scheduler.h"

namespace game {

void TweenManager3D::onEnable() {
    engine::TweenScheduler& tweens = engine::installTweens(gameObject().runtime());
    engine::Transform& t = transform();
    if (isPosition) {
        // Read before the start is written, so an axis that is switched off stays put. With isY
        // and isZ on, startY 10, the other start and end values 0 and the prop at (5, 1, 2), it
        // goes from (5, 10, 0) to (5, 0, 0).
        const engine::Vec3 now = t.localPosition();
        t.setLocalPosition({isX ? startX : now.x, isY ? startY : now.y, isZ ? startZ : now.z});
        const engine::Vec3 end{isX ? endX : now.x, isY ? endY : now.y, isZ ? endZ : now.z};
        tweens.moveLocal(t, end, duration).setEase(ease);
    }
    if (isScale) {
        t.setLocalScale(engine::Vec3(startScale));
        // The ease field shapes the move only; the scale is started without it.
        tweens.scale(t, endscale, duration);
    }
}

void TweenManager3D::reflect(engine::Reflector<TweenManager3D>& r) {
    r.field("isScale", &TweenManager3D::isScale)
        .field("startScale", &TweenManager3D::startScale)
        .field("endscale", &TweenManager3D::endscale)
        .field("isPosition", &TweenManager3D::isPosition)
        .field("isX", &TweenManager3D::isX)
        .field("startX", &TweenManager3D::startX)
        .field("endX", &TweenManager3D::endX)
        .field("isY", &TweenManager3D::isY)
        .field("startY", &TweenManager3D::startY)
        .field("endY", &TweenManager3D::endY)
        .field("isZ", &TweenManager3D::isZ)
        .field("startZ", &TweenManager3D::startZ)
        .field("endZ", &TweenManager3D::endZ)
        .field("duration", &TweenManager3D::duration)
        .field("ease", &TweenManager3D::ease);
}

} // namespace game
