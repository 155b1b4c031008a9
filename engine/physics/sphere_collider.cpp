/*
 * Builds a Bullet sphere from the radius and object scale, and reports radius changes through
 * shapeChanged().
 */
#include "engine/physics/sphere_collider.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>

namespace engine {

void SphereCollider::setRadius(float radius) {
    radius_ = radius;
    shapeChanged();
}

std::unique_ptr<btCollisionShape> SphereCollider::makeShape(const Vec3& scale) const {
    Vec3 s = glm::abs(scale);
    // Radius 0.5 with scale (1, -3, 2) gives 1.5; zero ends up as 0.001.
    float r = std::abs(radius_) * std::max({s.x, s.y, s.z});
    return std::make_unique<btSphereShape>(std::max(r, 0.001f));
}

} // namespace engine
