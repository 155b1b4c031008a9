#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/reflect.h"

class btRigidBody;

namespace engine {

class PhysicsWorld;

// A body moved by physics, made of the colliders on its object and on children without a
// Rigidbody of their own. Dynamic bodies write their pose into the Transform after each step
// (and are teleported when game code moves the Transform); kinematic ones follow their Transform.
class Rigidbody : public Component {
public:
    ~Rigidbody() override;

    float mass() const { return mass_; }
    void setMass(float mass);
    bool useGravity() const { return useGravity_; }
    void setUseGravity(bool use);
    bool isKinematic() const { return isKinematic_; }
    // Turning kinematic on freezes the body where it stands (no velocity left); off hands it back
    // to physics at rest.
    void setKinematic(bool kinematic);
    // Body origin relative to the object, in its local frame (a low point keeps vehicles upright).
    Vec3 centerOfMass() const { return centerOfMass_; }
    void setCenterOfMass(const Vec3& local);
    float drag() const { return drag_; }
    float angularDrag() const { return angularDrag_; }

    Vec3 velocity() const;
    void setVelocity(const Vec3& v);
    Vec3 angularVelocity() const;
    void setAngularVelocity(const Vec3& v);
    void addForce(const Vec3& force);
    bool isSleeping() const;
    void wakeUp();

    // The Bullet body, or nullptr until the world has built it (at the next physics step).
    btRigidBody* body() const;

    void onEnable() override;
    void onDisable() override;

    static void reflect(Reflector<Rigidbody>& r) {
        r.field("mass", &Rigidbody::mass_)
            .field("useGravity", &Rigidbody::useGravity_)
            .field("isKinematic", &Rigidbody::isKinematic_)
            .field("centerOfMass", &Rigidbody::centerOfMass_)
            .field("drag", &Rigidbody::drag_)
            .field("angularDrag", &Rigidbody::angularDrag_);
    }

private:
    friend class PhysicsWorld;
    void changed();

    float mass_ = 1;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    Vec3 centerOfMass_{0, 0, 0};
    float drag_ = 0;
    float angularDrag_ = 0.05f;

    uint32_t id_ = 0;
    PhysicsWorld* world_ = nullptr;
};

} // namespace engine
