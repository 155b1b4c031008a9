#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/reflect.h"

namespace engine {
class Camera;
class Transform;
class UiGroup;
} // namespace engine

namespace game {

// The garage's drag-to-look camera: dragging turns it (pitch held between the limits), a press
// zooms in a little, and the garage UI fades out while the drag goes on. With `orbitCenter` set
// the camera also keeps its distance to that point, so turning it swings it round the bus, and
// the mouse wheel moves it nearer or further.
class GarageScroller : public engine::Component {
public:
    float cameraRotateSpeed = 10;
    engine::Ref<engine::UiGroup> canvasGroup;
    engine::Ref<engine::Camera> targetCamera;
    float yMinLimit = -20;
    float yMaxLimit = 80;
    engine::Ref<engine::Transform> orbitCenter;
    float minOrbitDistance = 8;
    float maxOrbitDistance = 24;

    // The pointer axes are clamped to this many pixels a frame before the gain.
    static constexpr float kAxisClamp = 2;
    static constexpr float kAxisGain = 0.3f;
    static constexpr float kPressedFieldOfView = 55;
    static constexpr float kReleasedFieldOfView = 60;
    static constexpr float kFadeSeconds = 0.5f;
    // A press held this long is a drag: the UI gets out of the way.
    static constexpr float kDragSeconds = 0.5f;
    // Share of the distance one wheel notch moves the camera.
    static constexpr float kWheelStep = 0.1f;

    void onEnable() override;
    void update() override;

    // The stored pitch, yaw and roll, in degrees.
    engine::Vec3 storedRotation() const { return rotVector; }

    static void reflect(engine::Reflector<GarageScroller>& r);

private:
    // The camera's angles with the pitch as a signed angle (-180..180), so that a view just below
    // the horizon compares as below a negative lower limit rather than as nearly 360.
    engine::Vec3 cameraAngles() const;
    void applyRotation();
    void fadeUi(float alpha);

    float x = 0, y = 0;
    engine::Vec3 rotVector{0, 0, 0};
    float timeSpent = 0;
    bool isUIFadeSet = false;
    float orbitDistance_ = -1;
};

} // namespace game
