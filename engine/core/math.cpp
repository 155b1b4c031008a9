/*
 * Converts between Euler angles and quaternions. A round trip keeps the rotation but not always
 * the numbers, since pitch is recovered within 90 degrees of level: pitch 120 alone reads back as
 * 60, 180, 180.
 */
#include "engine/core/math.h"

#include <cmath>

namespace engine {

float wrapDegrees360(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    // fmod keeps the sign of its input, so -30 becomes 330 here, while 725 has already become 5.
    if (d < 0) d += 360.0f;
    // fmod of a tiny negative value can round up to exactly 360
    if (d >= 360.0f) d -= 360.0f;
    return d;
}

Quat quatFromEuler(const Vec3& degrees) {
    Vec3 r = glm::radians(degrees);
    Quat qx = glm::angleAxis(r.x, axis::right);
    Quat qy = glm::angleAxis(r.y, axis::up);
    Quat qz = glm::angleAxis(r.z, axis::forward);
    return glm::normalize(qy * qx * qz);
}

Vec3 eulerFromQuat(const Quat& q) {
    glm::mat3 m = glm::mat3_cast(glm::normalize(q)); // m[column][row]
    auto at = [&](int row, int col) { return m[col][row]; };
    // Rounding can push the sine just past 1, where asin would give NaN.
    float sx = glm::clamp(-at(1, 2), -1.0f, 1.0f);
    float pitch = std::asin(sx);
    float yaw, roll;
    if (std::abs(sx) < 0.99999f) {
        yaw = std::atan2(at(0, 2), at(2, 2));
        roll = std::atan2(at(1, 0), at(1, 1));
    } else {
        // Near straight up or down, yaw and roll turn about the same axis, so yaw takes up both:
        // pitch 90, yaw 50, roll 20 reads back as 90, 30, 0.
        yaw = std::atan2(-at(2, 0), at(0, 0));
        roll = 0;
    }
    return {wrapDegrees360(glm::degrees(pitch)), wrapDegrees360(glm::degrees(yaw)),
            wrapDegrees360(glm::degrees(roll))};
}

} // namespace engine
