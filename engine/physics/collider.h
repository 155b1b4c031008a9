#pragma once

#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"

class btCollisionShape;

namespace engine {

class Rigidbody;
class PhysicsWorld;

// Base of the box, sphere and capsule colliders. A collider belongs to the nearest live
// Rigidbody on its object or above it; without one it is static and stays where it was placed
// when it joined the world (move a static thing by giving it a kinematic Rigidbody). Triggers
// follow their transform on every physics step.
//
// Colliders on a body's children are fixed to the body as they stood when it was built (re-enable
// the collider after moving one on purpose).
//
// Trigger and collision events go to the live (active and enabled) components of the collider's
// own object and, when the collider sits on a child of its Rigidbody's object, to that object's
// components as well. Enter comes on the first step of an overlap, stay on every later step, exit
// on the first step without it. Pairs of things that physics never moves (static colliders and
// static triggers) report nothing, nor do two kinematic bodies touching.
// A collider that is disabled, made inactive or destroyed leaves the world at once: no exit is
// reported for the overlaps it had, and no event about it reaches anyone afterwards; an object
// destroyed during the step is not mentioned again from that moment.
class Collider : public Component {
public:
    ~Collider() override;

    bool isTrigger() const { return isTrigger_; }
    void setTrigger(bool trigger);
    Vec3 center() const { return center_; }
    void setCenter(const Vec3& center);

    const std::string& tag() const;
    // The live Rigidbody this collider moves with, or nullptr for a static collider.
    Rigidbody* attachedRigidbody() const;
    // Whether the collider is part of the physics world right now.
    bool inWorld() const { return id_ != 0; }

    // Bullet shape in the collider's local frame (scaled by `scale`), centre not applied.
    virtual std::unique_ptr<btCollisionShape> makeShape(const Vec3& scale) const = 0;

    void onEnable() override;
    void onDisable() override;

protected:
    // Shape fields changed while in the world: rebuild at the next step.
    void shapeChanged();

    template <class T, class R>
    static void reflectCommon(R& r) {
        r.field("center", &T::center_).field("isTrigger", &T::isTrigger_);
    }

    Vec3 center_{0, 0, 0};
    bool isTrigger_ = false;

private:
    friend class PhysicsWorld;
    uint32_t id_ = 0;
    PhysicsWorld* world_ = nullptr;
};

} // namespace engine
