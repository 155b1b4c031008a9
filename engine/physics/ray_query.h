#pragma once

#include <functional>

class btCollisionWorld;
class btCollisionObject;
class btVector3;

namespace engine {

struct RayQueryHit {
    const btCollisionObject* object = nullptr;
    int child = -1; // compound child index, -1 for a plain shape
    float fraction = 1;
    float point[3] = {0, 0, 0};
    float normal[3] = {0, 1, 0};
};

// Nearest hit between two points over the objects `accept` lets through. Boxes are hit exactly:
// Bullet's iterative ray cast is off by tens of centimetres on a road-sized box.
bool rayQuery(btCollisionWorld& world, const btVector3& from, const btVector3& to,
              const std::function<bool(const btCollisionObject&)>& accept, RayQueryHit& hit);

} // namespace engine
