/*
 * Keeps a camera behind a target by easing heading, distance, height and pivot height as separate
 * values, then building the pose from them. start() and snap() set these values at once, and
 * lateUpdate() eases them by the frame's time. Without a target the camera stays where it is.
 */
#include "engine/vehicle/chase_camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/vehicle/vehicle_controller.h"

namespace engine {
namespace {

// Yaw 0 looks along +Z and yaw 90 along +X.
float yawOf(const Vec3& forward) { return glm::degrees(std::atan2(forward.x, forward.z)); }

// Smallest signed turn between two headings: from 350 to 10 gives fmod(200, 360) - 180 = 20. fmod
// keeps the sign of its input, so a result below -180 needs another 360.
float shortestDelta(float from, float to) {
    float d = std::fmod(to - from + 540.0f, 360.0f) - 180.0f;
    return d < -180.0f ? d + 360.0f : d;
}

Quat lookRotation(const Vec3& direction) {
    Vec3 z = glm::normalize(direction);
    Vec3 x = glm::cross(axis::up, z);
    // The cross product vanishes for a vertical direction, and normalizing it would give NaN.
    if (glm::length(x) < 1e-5f) x = axis::right;
    x = glm::normalize(x);
    Vec3 y = glm::cross(z, x);
    return glm::quat_cast(glm::mat3(x, y, z));
}

} // namespace

void ChaseCamera::start() { snap(); }

void ChaseCamera::snap() { place(0, true); }

void ChaseCamera::lateUpdate() { place(static_cast<float>(gameObject().runtime().time().deltaTime()), false); }

void ChaseCamera::place(float dt, bool instant) {
    GameObject* t = target.get();
    if (!t) return;
    bool reverse = false;
    float speed = 0;
    if (auto* vehicle = t->getComponent<VehicleController>()) {
        reverse = vehicle->reverseGear();
        speed = vehicle->speedKmh();
    }
    const Transform& tt = t->transform();
    float wanted = yawOf(tt.forward()) + (reverseFollow && reverse ? 180.0f : 0.0f);
    // Exponential easing does not depend on how time is split into frames for a still target;
    // damping 6 over 0.1 s covers about 45 percent.
    auto blend = [dt, instant](float damping) { return instant || damping <= 0 ? 1.0f : 1 - std::exp(-damping * dt); };
    if (instant) {
        yaw_ = wanted;
        distance_ = followDistance;
        height_ = height;
        pivotY_ = tt.position().y;
        followingReverse_ = reverse;
        swinging_ = false;
    } else {
        // The lag left after easing: 40 degrees with a blend of 0.25 leaves 30, which a maxYawLag
        // of 22 then cuts to 22.
        float lag = shortestDelta(yaw_, wanted) * (1 - blend(rotationDamping));
        // the swing round when the gear changes is a deliberate turn, so it is not held back
        bool swapped = reverseFollow && reverse != followingReverse_;
        followingReverse_ = reverse;
        if (swapped) swinging_ = true;
        // The limit stays lifted during a swing until the lag is back within it; otherwise the
        // camera would jump most of the half turn in one frame.
        if (std::fabs(lag) <= maxYawLag) swinging_ = false;
        if (!swinging_) lag = std::clamp(lag, -maxYawLag, maxYawLag);
        yaw_ = wanted - lag;
        float p = blend(positionDamping);
        distance_ += (followDistance - distance_) * p;
        height_ += (height - height_) * p;
        pivotY_ += (tt.position().y - pivotY_) * p;
    }

    float r = glm::radians(yaw_);
    Vec3 back(-std::sin(r), 0, -std::cos(r));
    // x and z are taken from the target directly; easing them too would let the camera drift off
    // its circle.
    Vec3 pivot(tt.position().x, pivotY_, tt.position().z);
    Vec3 position = pivot + back * distance_ + axis::up * height_;
    Transform& self = transform();
    Vec3 lookAt = pivot + axis::up * verticalOffset;
    Vec3 dir = lookAt - position;
    self.setPositionAndRotation(position, glm::length(dir) > 1e-4f ? lookRotation(dir) : self.rotation());
    if (onCameraUpdate && !instant) onCameraUpdate(reverse, speed, dt);
}

} // namespace engine
