#pragma once

#include "engine/core/reflect.h"
#include "engine/physics/collider.h"

namespace engine {

// A capsule along the object's Y axis: `height` is the full length including both caps.
class CapsuleCollider : public Collider {
public:
    float radius() const { return radius_; }
    void setRadius(float radius);
    float height() const { return height_; }
    void setHeight(float height);

    std::unique_ptr<btCollisionShape> makeShape(const Vec3& scale) const override;

    static void reflect(Reflector<CapsuleCollider>& r) {
        reflectCommon<CapsuleCollider>(r);
        r.field("radius", &CapsuleCollider::radius_).field("height", &CapsuleCollider::height_);
    }

private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
};

} // namespace engine
