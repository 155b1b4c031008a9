#include "engine/physics/capsule_collider.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>

namespace engine {

void CapsuleCollider::setRadius(float radius) {
    radius_ = radius;
    shapeChanged();
}

void CapsuleCollider::setHeight(float height) {
    height_ = height;
    shapeChanged();
}

std::unique_ptr<btCollisionShape> CapsuleCollider::makeShape(const Vec3& scale) const {
    Vec3 s = glm::abs(scale);
    float r = std::max(std::abs(radius_) * std::max(s.x, s.z), 0.001f);
    float h = std::abs(height_) * s.y;
    // Bullet measures the straight part only; a height below two radii is a sphere.
    return std::make_unique<btCapsuleShape>(r, std::max(h - 2 * r, 0.0f));
}

} // namespace engine
