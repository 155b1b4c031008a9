#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "engine/core/math.h"
#include "engine/physics/collision.h"

class btDiscreteDynamicsWorld;
class btCollisionObject;
class btRigidBody;

namespace engine {

class Runtime;
class Collider;
class Rigidbody;

// The Bullet world of one runtime. It steps once per fixed step of the runtime
// (`stepSimulation(dt, 0)`, dt = Time::fixedDeltaTime), so nothing moves and no trigger "stay"
// is reported while the time scale is 0.
//
// One step: pending colliders and bodies are (re)built; kinematic bodies and triggers take their
// Transform's pose, dynamic bodies whose Transform was moved by game code are teleported; Bullet
// steps; awake dynamic bodies write their pose back; trigger exits, enters and stays, then
// collision enters, are reported to both sides, each kind in the order its pairs were found.
class PhysicsWorld {
public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The runtime's world, hooked onto its fixed step on first use.
    static PhysicsWorld& of(Runtime& runtime);

    Vec3 gravity() const;
    void setGravity(const Vec3& g);

    // One full physics step (what the runtime's fixed-step hook runs).
    void step(double dt);
    // Only Bullet's own step of the current world, for measuring what the rest costs.
    void stepBulletOnly(double dt);
    // Builds what joined or changed since the last step (done by every step and query).
    void flush();
    int64_t stepCount() const;
    // Wall-clock seconds spent inside Bullet's own step so far (what the rest is measured against).
    double bulletSeconds() const;

    // Nearest solid collider along the ray (triggers only when asked).
    std::optional<RaycastHit> raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                                      bool hitTriggers = false);

    btDiscreteDynamicsWorld& bullet();
    // The collider behind a Bullet object (child index for compound bodies), or nullptr.
    Collider* colliderOf(const btCollisionObject* object, int childIndex) const;

    // Told when the Bullet body of a Rigidbody is made or about to go (vehicles hang on it).
    class BodyObserver {
    public:
        virtual ~BodyObserver() = default;
        virtual void bodyCreated(btRigidBody& body) = 0;
        virtual void bodyDestroying(btRigidBody& body) = 0;
    };
    void addBodyObserver(Rigidbody& rb, BodyObserver& observer);
    void removeBodyObserver(Rigidbody& rb, BodyObserver& observer);

    // Used by the components themselves.
    void addCollider(Collider& c);
    void removeCollider(Collider& c);
    void colliderChanged(Collider& c);
    void addRigidbody(Rigidbody& rb);
    void removeRigidbody(Rigidbody& rb);
    void rigidbodyChanged(Rigidbody& rb);
    btRigidBody* bodyOf(const Rigidbody& rb) const;
    Vec3 velocityOf(const Rigidbody& rb) const;
    void setVelocityOf(Rigidbody& rb, const Vec3& v);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace engine
