#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/reflect.h"

namespace engine {

enum class CameraClear { Sky = 0, SolidColor = 1 };

// A perspective (or, for top-down map views, orthographic) view from its object along +Z.
// The scene is drawn through the enabled camera of highest depth (see GraphicsWorld::mainCamera).
class Camera : public Component {
public:
    float fieldOfView = 60;     // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    CameraClear clearFlags = CameraClear::Sky;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1};
    float depth = 0;
    Vec4 rect{0, 0, 1, 1};      // x, y, width, height of the screen, 0..1 from the bottom left
    bool orthographic = false;
    float orthographicSize = 50; // half the view height in world units

    static void reflect(Reflector<Camera>& r);

    // World to eye space, mirrored into GL's right-handed convention: triangles wound
    // anticlockwise in the world appear clockwise on the screen.
    Mat4 viewMatrix() const;
    Mat4 projectionMatrix(float aspect) const;

    void onEnable() override;
    void onDisable() override;
};

} // namespace engine
