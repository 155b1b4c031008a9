/*
 * Turns pointer drags and the mouse wheel into the target camera's angles and its distance from a
 * centre point. Enabling measures that distance once and puts the camera at the lowest pitch;
 * after that each update adds eased pointer movement to `rotVector`, and `applyRotation` writes it
 * to the camera. `orbitDistance_` is shared by both: while it is negative nothing has been
 * measured and the camera only turns in place.
 */
#include "game/menus/GarageScroller.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/graphics/camera.h"
#include "engine/tween/camera_tweens.h"
#include "engine/tween/tween_scheduler.h"
#include "engine/tween/ui_tweens.h"
#include "engine/ui/input.h"
#include "engine/ui/ui_group.h"

namespace game {
namespace {

// Maps 0..360 to a signed angle: 350 becomes -10, while 180 and anything smaller stay as they are.
float signedDegrees(float degrees) { return degrees > 180 ? degrees - 360 : degrees; }

} // namespace

engine::Vec3 GarageScroller::cameraAngles() const {
    engine::Vec3 e = targetCamera->transform().eulerAngles();
    return {signedDegrees(e.x), e.y, e.z};
}

void GarageScroller::onEnable() {
    if (!targetCamera) return;
    engine::Transform& camera = targetCamera->transform();
    // A negative distance means not yet measured, so a later enable keeps what the wheel chose. It
    // has to be read before `applyRotation`, which moves the camera.
    if (orbitCenter && orbitDistance_ < 0)
        orbitDistance_ = std::clamp(glm::length(camera.position() - orbitCenter->position()), minOrbitDistance, maxOrbitDistance);
    rotVector.x = yMinLimit;
    applyRotation();
    rotVector = cameraAngles();
}

void GarageScroller::applyRotation() {
    engine::Transform& camera = targetCamera->transform();
    // Only the angles sent to the camera are limited; `rotVector` keeps its own pitch until the
    // next press or release reads the camera back.
    camera.setEulerAngles({std::clamp(rotVector.x, yMinLimit, yMaxLimit), rotVector.y, rotVector.z});
    // The position follows from the new rotation, so the rotation is set first: the camera backs
    // off from the centre along its own view direction and keeps facing it.
    if (orbitCenter && orbitDistance_ > 0)
        camera.setPosition(orbitCenter->position() - camera.rotation() * engine::axis::forward * orbitDistance_);
}

void GarageScroller::fadeUi(float alpha) {
    if (!canvasGroup) return;
    auto& tweens = engine::tweens();
    // Ends a fade still running, so that two tweens do not pull the alpha different ways.
    tweens.kill(*canvasGroup);
    engine::tweenAlpha(tweens, *canvasGroup, alpha, kFadeSeconds);
}

void GarageScroller::update() {
    if (!targetCamera) return;
    engine::Runtime& runtime = gameObject().runtime();
    const engine::Input& input = engine::Input::of(runtime);
    auto& tweens = engine::tweens();
    const bool down = input.pointerPressed(0), up = input.pointerReleased(0);
    // Both edges of a press restart the drag timer, bring the UI back and take the angles from the
    // camera as it now stands.
    if (down || up) {
        isUIFadeSet = false;
        timeSpent = 0;
        fadeUi(1);
        rotVector = cameraAngles();
        tweens.kill(*targetCamera);
        engine::tweenFieldOfView(tweens, *targetCamera, down ? kPressedFieldOfView : kReleasedFieldOfView, kFadeSeconds);
    }
    if (input.pointerHeld(0)) {
        const float dt = static_cast<float>(runtime.time().deltaTime());
        const float t = std::clamp(dt, 0.0f, 1.0f);
        timeSpent += dt;
        const float gain = cameraRotateSpeed * kAxisGain;
        // Eases towards the clamped axis times the gain. With speed 10 the gain is 3, so a full
        // axis of 2 aims at 6 degrees a frame; from rest, a 0.02 s frame gives 0.12. Limiting `t`
        // to 1 keeps a long frame from overshooting.
        x += (std::clamp(input.getAxis("Mouse X"), -kAxisClamp, kAxisClamp) * gain - x) * t;
        y += (std::clamp(input.getAxis("Mouse Y"), -kAxisClamp, kAxisClamp) * gain - y) * t;
        rotVector.x += y;
        rotVector.y += x;
        applyRotation();
    }
    // The flag lets the fade-out start once per press instead of being restarted every frame.
    if (timeSpent > kDragSeconds && !isUIFadeSet) {
        isUIFadeSet = true;
        fadeUi(0);
    }
    // The step is a share of the current distance: from 20, a wheel value of 1 gives 18 and -1
    // gives 22, then the limits apply.
    if (const float wheel = input.getAxis("Mouse ScrollWheel"); wheel != 0 && orbitCenter && orbitDistance_ > 0) {
        orbitDistance_ = std::clamp(orbitDistance_ * (1 - kWheelStep * wheel), minOrbitDistance, maxOrbitDistance);
        engine::Transform& camera = targetCamera->transform();
        camera.setPosition(orbitCenter->position() - camera.rotation() * engine::axis::forward * orbitDistance_);
    }
}

void GarageScroller::reflect(engine::Reflector<GarageScroller>& r) {
    r.field("cameraRotateSpeed", &GarageScroller::cameraRotateSpeed)
        .field("canvasGroup", &GarageScroller::canvasGroup)
        .field("targetCamera", &GarageScroller::targetCamera)
        .field("yMinLimit", &GarageScroller::yMinLimit)
        .field("yMaxLimit", &GarageScroller::yMaxLimit)
        .field("orbitCenter", &GarageScroller::orbitCenter)
        .field("minOrbitDistance", &GarageScroller::minOrbitDistance)
        .field("maxOrbitDistance", &GarageScroller::maxOrbitDistance);
}

} // namespace game
