#pragma once

#include "engine/core/reflect.h"
#include "engine/physics/collider.h"

namespace engine {

// A box of `size` (full extents) around `center`.
class BoxCollider : public Collider {
public:
    Vec3 size() const { return size_; }
    void setSize(const Vec3& size);

    std::unique_ptr<btCollisionShape> makeShape(const Vec3& scale) const override;

    static void reflect(Reflector<BoxCollider>& r) {
        reflectCommon<BoxCollider>(r);
        r.field("size", &BoxCollider::size_);
    }

private:
    Vec3 size_{1, 1, 1};
};

} // namespace engine
