#include "engine/graphics/camera.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/graphics/graphics_world.h"

namespace engine {

void Camera::reflect(Reflector<Camera>& r) {
    r.field("fieldOfView", &Camera::fieldOfView)
        .field("nearClipPlane", &Camera::nearClipPlane)
        .field("farClipPlane", &Camera::farClipPlane)
        .field("clearFlags", &Camera::clearFlags)
        .field("backgroundColor", &Camera::backgroundColor)
        .field("depth", &Camera::depth)
        .field("rect", &Camera::rect)
        .field("orthographic", &Camera::orthographic)
        .field("orthographicSize", &Camera::orthographicSize);
}

Mat4 Camera::viewMatrix() const {
    const Transform& t = transform();
    Vec3 eye = t.position();
    // The world is left-handed (+X right of +Z forward, Y up) and GL's eye space right-handed:
    // mirror X so the world's right shows on the right of the screen.
    return glm::scale(Mat4(1), Vec3(-1, 1, 1)) * glm::lookAt(eye, eye + t.forward(), t.up());
}

Mat4 Camera::projectionMatrix(float aspect) const {
    // Scene data can hold nonsense (a zero near plane, a flat frustum); keep the matrix finite.
    float nearPlane = std::max(nearClipPlane, 0.01f);
    float farPlane = std::max(farClipPlane, nearPlane + 0.01f);
    aspect = std::max(aspect, 0.01f);
    if (orthographic) {
        float h = std::max(orthographicSize, 0.01f);
        return glm::ortho(-h * aspect, h * aspect, -h, h, nearPlane, farPlane);
    }
    float fov = std::clamp(fieldOfView, 1.0f, 179.0f);
    return glm::perspective(glm::radians(fov), aspect, nearPlane, farPlane);
}

void Camera::onEnable() { GraphicsWorld::of(gameObject().runtime()).add(*this); }
void Camera::onDisable() { GraphicsWorld::of(gameObject().runtime()).remove(*this); }

} // namespace engine
