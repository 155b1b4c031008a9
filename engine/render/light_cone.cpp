#include "engine/render/light_cone.h"

#include <algorithm>
#include <cmath>

namespace engine {

bool LightCone::mayReach(const Vec4& sphere) const {
    // In the plane through the axis and the sphere's centre, the cone is a wedge: the sphere is
    // outside it when its centre is further than its radius from the wedge's edge, or, beyond the
    // apex, from the apex itself.
    Vec3 v = Vec3(sphere) - apex;
    float radius = sphere.w + slack;
    float along = glm::dot(v, axis);
    float across = std::sqrt(std::max(glm::dot(v, v) - along * along, 0.0f));
    if (along * cosHalf + across * sinHalf < 0) return glm::dot(v, v) < radius * radius;
    return across * cosHalf - along * sinHalf < radius;
}

} // namespace engine
