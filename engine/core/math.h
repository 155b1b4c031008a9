#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

// Colours are linear RGBA in 0..1.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    bool operator==(const Color&) const = default;
};

// The world is Y-up with +Z forward and +X right; a positive yaw turns forward towards right.
namespace axis {
inline constexpr Vec3 right{1, 0, 0};
inline constexpr Vec3 up{0, 1, 0};
inline constexpr Vec3 forward{0, 0, 1};
} // namespace axis

// Euler angles in degrees, applied roll (Z) first, then pitch (X), then yaw (Y).
Quat quatFromEuler(const Vec3& degrees);
// Each angle read back in [0, 360).
Vec3 eulerFromQuat(const Quat& q);
float wrapDegrees360(float degrees);

} // namespace engine
