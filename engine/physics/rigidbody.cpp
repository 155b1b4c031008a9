/*
 * Stores a body's settings and forwards live operations to the physics world it is registered
 * with. Setters for settings keep the value even without a world and tell the world, if there is
 * one, that the body changed. Velocity, force and wake calls are dropped while there is no world
 * or Bullet body to receive them. Enabling registers the component; disabling or destroying it
 * removes it.
 */
#include "engine/physics/rigidbody.h"

#include <btBulletDynamicsCommon.h>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/physics/bullet_math.h"
#include "engine/physics/physics_world.h"

namespace engine {

Rigidbody::~Rigidbody() {
    if (world_) world_->removeRigidbody(*this);
}

void Rigidbody::changed() {
    if (world_) world_->rigidbodyChanged(*this);
}

void Rigidbody::setMass(float mass) {
    mass_ = mass;
    changed();
}

void Rigidbody::setUseGravity(bool use) {
    useGravity_ = use;
    changed();
}

void Rigidbody::setKinematic(bool kinematic) {
    // Repeating the current value must not wipe the body's velocity.
    if (isKinematic_ == kinematic) return;
    isKinematic_ = kinematic;
    // Goes to the world directly because setVelocity() ignores kinematic bodies, and the flag may
    // already be set here.
    if (world_) world_->setVelocityOf(*this, Vec3(0));
    if (btRigidBody* b = body()) b->setAngularVelocity(btVector3(0, 0, 0));
    changed();
}

void Rigidbody::setCenterOfMass(const Vec3& local) {
    centerOfMass_ = local;
    changed();
}

Vec3 Rigidbody::velocity() const { return world_ ? world_->velocityOf(*this) : Vec3(0); }

void Rigidbody::setVelocity(const Vec3& v) {
    if (world_ && !isKinematic_) world_->setVelocityOf(*this, v);
}

Vec3 Rigidbody::angularVelocity() const {
    btRigidBody* b = body();
    return b ? fromBt(b->getAngularVelocity()) : Vec3(0);
}

void Rigidbody::setAngularVelocity(const Vec3& v) {
    if (btRigidBody* b = body(); b && !isKinematic_) {
        b->setAngularVelocity(toBt(v));
        // Setting the velocity doesn't wake a sleeping body, and Bullet doesn't move one until it
        // is active.
        b->activate();
    }
}

void Rigidbody::addForce(const Vec3& force) {
    if (btRigidBody* b = body(); b && !isKinematic_) {
        b->applyCentralForce(toBt(force));
        b->activate();
    }
}

bool Rigidbody::isSleeping() const {
    btRigidBody* b = body();
    return b && !isKinematic_ && b->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::wakeUp() {
    // Passing true forces activation even for kinematic bodies, which Bullet otherwise skips.
    if (btRigidBody* b = body()) b->activate(true);
}

btRigidBody* Rigidbody::body() const { return world_ ? world_->bodyOf(*this) : nullptr; }

void Rigidbody::onEnable() { PhysicsWorld::of(gameObject().runtime()).addRigidbody(*this); }

void Rigidbody::onDisable() {
    if (world_) world_->removeRigidbody(*this);
}

} // namespace engine
