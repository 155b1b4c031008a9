#pragma once

#include "engine/core/reflect.h"
#include "engine/physics/collider.h"

namespace engine {

// A sphere of `radius` around `center`; scaled by the largest axis of the object's scale.
class SphereCollider : public Collider {
public:
    float radius() const { return radius_; }
    void setRadius(float radius);

    std::unique_ptr<btCollisionShape> makeShape(const Vec3& scale) const override;

    static void reflect(Reflector<SphereCollider>& r) {
        reflectCommon<SphereCollider>(r);
        r.field("radius", &SphereCollider::radius_);
    }

private:
    float radius_ = 0.5f;
};

} // namespace engine
