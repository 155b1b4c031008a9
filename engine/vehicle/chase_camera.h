#pragma once

#include <functional>

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/reflect.h"

namespace engine {


// Moves its own object behind a target, `followDistance` back and `height` up, looking at a point
// `verticalOffset` above the target. The heading follows the target's smoothly but never falls more
// than `maxYawLag` behind it, and the camera stays on the circle of `followDistance` round the
// target, so a hard turn shows the bus from behind rather than from the side. When the target is a
// vehicle in reverse gear and `reverseFollow` is set, the camera swings round to the front.
class ChaseCamera : public Component {
public:
    Ref<GameObject> target;
    float followDistance = 10.0f;
    float height = 4.0f;
    float verticalOffset = 1.5f;
    float positionDamping = 6.0f; // per second; 0 snaps
    float rotationDamping = 4.0f; // per second; 0 snaps
    // Degrees; a quarter of the way to side-on still reads as "from behind" at any steering lock.
    float maxYawLag = 22.0f;
    bool reverseFollow = false;

    // Called on every camera update with the target's reverse gear, speed (km/h, signed) and the
    // frame's scaled time; the game hangs its reversing sound on it.
    std::function<void(bool reverseGear, float speedKmh, float dt)> onCameraUpdate;

    // Places the camera at its resting pose at once (after a teleport or a cut).
    void snap();

    void start() override;
    void lateUpdate() override;

    static void reflect(Reflector<ChaseCamera>& r) {
        r.field("target", &ChaseCamera::target)
            .field("followDistance", &ChaseCamera::followDistance)
            .field("height", &ChaseCamera::height)
            .field("verticalOffset", &ChaseCamera::verticalOffset)
            .field("positionDamping", &ChaseCamera::positionDamping)
            .field("rotationDamping", &ChaseCamera::rotationDamping)
            .field("maxYawLag", &ChaseCamera::maxYawLag)
            .field("reverseFollow", &ChaseCamera::reverseFollow)
            .method("Snap", &ChaseCamera::snap);
    }

private:
    void place(float dt, bool instant);
    float yaw_ = 0; // degrees, the heading the camera looks along
    bool followingReverse_ = false, swinging_ = false;
    float distance_ = 0, height_ = 0, pivotY_ = 0; // eased towards the fields and the target's height
};

} // namespace engine
