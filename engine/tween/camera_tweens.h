#pragma once

// Camera shortcuts. Header only, so the tween library does not depend on the graphics one.

#include "engine/graphics/camera.h"
#include "engine/tween/tween_scheduler.h"

namespace engine {

inline TweenHandle tweenFieldOfView(TweenScheduler& s, Camera& camera, float end, float duration) {
    return s.to(camera, camera.fieldOfView, end, duration);
}

} // namespace engine
