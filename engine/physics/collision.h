#pragma once

#include "engine/core/math.h"

namespace engine {

class Collider;

// What a solid body learns when it starts touching another one.
struct Collision {
    Collider* other = nullptr;
    Vec3 point{0, 0, 0};
    Vec3 normal{0, 1, 0};          // points from the other body towards this one
    Vec3 relativeVelocity{0, 0, 0}; // this body's velocity minus the other's at the contact
};

// The nearest solid hit along a ray.
struct RaycastHit {
    Collider* collider = nullptr;
    Vec3 point{0, 0, 0};
    Vec3 normal{0, 1, 0};
    float distance = 0;
};

} // namespace engine
