/*
 * Adds the physics component types to the shared ComponentRegistry, each under a fixed name.
 */
#include "engine/physics/physics_components.h"

#include "engine/core/reflect.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"

namespace engine {

void registerPhysicsComponents() {
    auto& registry = ComponentRegistry::instance();
    registry.add<Rigidbody>("Rigidbody");
    // Collider itself is abstract and cannot be created, so its concrete kinds are registered
    // instead.
    registry.add<BoxCollider>("BoxCollider");
    registry.add<SphereCollider>("SphereCollider");
    registry.add<CapsuleCollider>("CapsuleCollider");
}

} // namespace engine
