#pragma once

namespace engine {

// Registers Rigidbody, BoxCollider, SphereCollider and CapsuleCollider by their scene names.
void registerPhysicsComponents();

} // namespace engine
