/*
 * Queues a move and then a rotation for each way point into one tween sequence on enable, so the
 * turn follows the move.
 */
#include "game/ui/PathTweener.h"

#include "engine/core/game_object.h"
#include "engine/tween/tween_scheduler.h"

namespace game {

void PathTweener::onEnable() {
    engine::TweenScheduler& tweens = engine::installTweens(gameObject().runtime());
    engine::TweenSequence path = tweens.sequence();
    for (size_t i = 0; i < pathTransforms.size(); ++i) {
        engine::Transform* point = pathTransforms[i].get();
        if (!point) continue;
        // The delay grows with the list index, and a missing point still counts: at a duration of
        // 1, index 2 gets 2 even if index 1 is empty.
        const float wait = tweenDuration * static_cast<float>(i);
        path.append(tweens.move(transform(), point->position(), tweenDuration).setDelay(wait));
        path.append(tweens.rotate(transform(), point->eulerAngles(), tweenDuration).setDelay(wait));
    }
}

void PathTweener::reflect(engine::Reflector<PathTweener>& r) {
    r.field("tweenDuration", &PathTweener::tweenDuration).field("pathTransforms", &PathTweener::pathTransforms);
}

} // namespace game
