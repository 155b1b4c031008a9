#pragma once

#include <functional>

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/reflect.h"

namespace engine {


// Moves its own object behind a target, `followDistance` back and `height` up, looking at a point
// `verticalOffset` above the target; position and heading follow smoothly. When the target is a
// vehicle in reverse gear and `reverseFollow` is set, the camera swings round to the front.
class ChaseCamera : public Component {
public:
    Ref<GameObject> target;
    float followDistance = 10.0f;
    float height = 4.0f;
    float verticalOffset = 1.5f;
    float positionDamping = 6.0f; // per second; 0 snaps
    float rotationDamping = 4.0f; // per second; 0 snaps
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
            .field("reverseFollow", &ChaseCamera::reverseFollow)
            .method("Snap", &ChaseCamera::snap);
    }

private:
    void place(float dt, bool instant);
    float yaw_ = 0; // degrees, the heading the camera looks along
};

} // namespace engine
