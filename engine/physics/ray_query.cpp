/*
 * Finds the nearest surface hit on a segment in two stages. The broadphase first gathers candidate
 * objects, then those the filter accepts are tested shape by shape, compounds one child at a time.
 * Boxes take an analytic slab test and other shapes Bullet's own ray test; both give a fraction
 * along from->to, so their results compare directly. The caller's hit holds the best fraction so
 * far and changes only when a closer one turns up.
 */
#include "engine/physics/ray_query.h"

#include <btBulletCollisionCommon.h>

#include <vector>

namespace engine {
namespace {

// Slab test against a box centred on its frame's origin; fraction along from->to.
bool rayBox(const btTransform& frame, const btVector3& half, const btVector3& from, const btVector3& to, float& fraction,
            btVector3& normal) {
    btVector3 a = frame.invXform(from), b = frame.invXform(to), d = b - a;
    float tmin = 0, tmax = 1;
    int axis = -1;
    float sign = 1;
    for (int i = 0; i < 3; ++i) {
        // Running parallel to this slab, the segment can't cross its faces, so the start must
        // already lie between them; dividing by d would also blow up.
        if (std::abs(d[i]) < 1e-12f) {
            if (a[i] < -half[i] || a[i] > half[i]) return false;
            continue;
        }
        // With half 1, a -3 and d 4 the faces are met at 0.5 and 1, entering through the negative
        // side. Mirrored, a 3 and d -4 give 1 and 0.5, so the swap also flips the normal's sign.
        float t1 = (-half[i] - a[i]) / d[i], t2 = (half[i] - a[i]) / d[i];
        float s = -1;
        if (t1 > t2) {
            std::swap(t1, t2);
            s = 1;
        }
        if (t1 > tmin) {
            tmin = t1;
            axis = i;
            sign = s;
        }
        tmax = std::min(tmax, t2);
        if (tmin > tmax) return false;
    }
    if (axis < 0) return false; // starts inside: not a surface hit
    btVector3 n(0, 0, 0);
    n[axis] = sign;
    normal = frame.getBasis() * n;
    fraction = tmin;
    return true;
}

struct Candidates : btBroadphaseRayCallback {
    std::vector<const btCollisionObject*> found;
    bool process(const btBroadphaseProxy* proxy) override {
        found.push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return true;
    }
};

bool hitShape(const btCollisionObject& o, const btCollisionShape& shape, const btTransform& frame, const btVector3& from,
              const btVector3& to, float& fraction, btVector3& normal) {
    if (shape.getShapeType() == BOX_SHAPE_PROXYTYPE)
        return rayBox(frame, static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin(), from, to, fraction, normal);
    btCollisionWorld::ClosestRayResultCallback cb(from, to);
    btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), from), btTransform(btQuaternion::getIdentity(), to),
                                    const_cast<btCollisionObject*>(&o), &shape, frame, cb);
    if (!cb.hasHit()) return false;
    fraction = cb.m_closestHitFraction;
    normal = cb.m_hitNormalWorld;
    return true;
}

} // namespace

bool rayQuery(btCollisionWorld& world, const btVector3& from, const btVector3& to,
              const std::function<bool(const btCollisionObject&)>& accept, RayQueryHit& hit) {
    btVector3 dir = to - from;
    float length = dir.length();
    // Leaves before the division below, with the caller's hit untouched.
    if (length <= 0) return false;
    dir /= length;
    Candidates c;
    for (int i = 0; i < 3; ++i) {
        // The broadphase reads these inverses, signs and the length limit during rayTest, so they
        // must be set first. A zero component gets a huge inverse instead of a division by zero.
        c.m_rayDirectionInverse[i] = dir[i] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / dir[i];
        c.m_signs[i] = c.m_rayDirectionInverse[i] < 0;
    }
    c.m_lambda_max = length;
    world.getBroadphase()->rayTest(from, to, c);

    bool any = false;
    for (const btCollisionObject* o : c.found) {
        if (!accept(*o)) continue;
        const btCollisionShape* shape = o->getCollisionShape();
        auto consider = [&](const btCollisionShape& s, const btTransform& frame, int child) {
            float f;
            btVector3 n;
            // The strict comparison keeps the first of equally near hits. With hit.fraction at its
            // default of 1, a contact exactly at the end point is not reported.
            if (!hitShape(*o, s, frame, from, to, f, n) || f >= hit.fraction) return;
            hit.fraction = f;
            hit.object = o;
            hit.child = child;
            btVector3 p = from.lerp(to, f);
            for (int k = 0; k < 3; ++k) {
                hit.point[k] = p[k];
                hit.normal[k] = n[k];
            }
            any = true;
        };
        if (shape->isCompound()) {
            auto* compound = static_cast<const btCompoundShape*>(shape);
            // Child transforms are relative to the compound, so each is combined with the object's
            // pose to get a world frame.
            for (int i = 0; i < compound->getNumChildShapes(); ++i)
                consider(*compound->getChildShape(i), o->getWorldTransform() * compound->getChildTransform(i), i);
        } else {
            consider(*shape, o->getWorldTransform(), -1);
        }
    }
    return any;
}

} // namespace engine
