/*
 * Holds a box's full size and turns it into Bullet's half extents, scaled.
 */
#include "engine/physics/box_collider.h"

#include <btBulletCollisionCommon.h>

#include <cmath>

namespace engine {

void BoxCollider::setSize(const Vec3& size) {
    size_ = size;
    shapeChanged();
}

std::unique_ptr<btCollisionShape> BoxCollider::makeShape(const Vec3& scale) const {
    // abs keeps mirrored scales positive: size 2 at scale -3 gives half 3.
    Vec3 half = glm::abs(size_ * scale) * 0.5f;
    return std::make_unique<btBoxShape>(btVector3(std::max(half.x, 0.001f), std::max(half.y, 0.001f),
                                                  std::max(half.z, 0.001f)));
}

} // namespace engine
