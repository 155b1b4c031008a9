#pragma once

#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/core/transform.h"

namespace game {

// One camera hop of a cut scene's tour: from one placed transform to another over a time.
struct TransitionTween {
    engine::Ref<engine::Transform> startingTransform;
    engine::Ref<engine::Transform> endingTransform;
    float tweenDuration = 3;

    static void reflect(engine::RecordReflector<TransitionTween>& r) {
        r.member<&TransitionTween::startingTransform>("startingTransform")
            .member<&TransitionTween::endingTransform>("endingTransform")
            .member<&TransitionTween::tweenDuration>("tweenDuration");
    }
};

} // namespace game
