/*
 * Ties a collider to its runtime's PhysicsWorld: enabling adds it, disabling or destruction
 * removes it, and changes in between mark it for a rebuild.
 */
#include "engine/physics/collider.h"

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace engine {

Collider::~Collider() {
    if (world_) world_->removeCollider(*this);
}

void Collider::setTrigger(bool trigger) {
    if (isTrigger_ == trigger) return;
    isTrigger_ = trigger;
    shapeChanged();
}

void Collider::setCenter(const Vec3& center) {
    center_ = center;
    shapeChanged();
}

void Collider::shapeChanged() {
    if (world_) world_->colliderChanged(*this);
}

const std::string& Collider::tag() const { return gameObject().tag(); }

Rigidbody* Collider::attachedRigidbody() const {
    // The walk starts at the collider's own object, so a live body there wins over one on a
    // parent.
    for (const GameObject* o = &gameObject(); o; o = o->parentObject())
        for (auto* rb : o->getComponents<Rigidbody>())
            if (rb->isActiveAndEnabled()) return rb;
    return nullptr;
}

void Collider::onEnable() { PhysicsWorld::of(gameObject().runtime()).addCollider(*this); }

void Collider::onDisable() {
    // removeCollider clears world_, so the destructor does nothing after this.
    if (world_) world_->removeCollider(*this);
}

} // namespace engine
