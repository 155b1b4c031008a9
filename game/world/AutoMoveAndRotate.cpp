/*
 * Moves and turns an object a little each frame, scaling both rates by the time since the last
 * step, in game time or real time.
 */
#include "game/world/AutoMoveAndRotate.h"

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"

namespace game {

void AutoMoveAndRotate::start() {
    // Gives the first real-time step a starting point; from zero it would cover the whole time
    // since startup.
    m_LastRealTime = static_cast<float>(gameObject().runtime().time().realtimeSinceStartup());
}

void AutoMoveAndRotate::update() {
    if (isStop) return;
    const engine::Time& time = gameObject().runtime().time();
    float step = static_cast<float>(time.deltaTime());
    if (ignoreTimescale) {
        float now = static_cast<float>(time.realtimeSinceStartup());
        step = now - m_LastRealTime;
        m_LastRealTime = now;
    }
    engine::Transform& t = transform();
    engine::Vec3 move = moveUnitsPerSecond * step;
    // In Self space the offset is turned by the object's rotation, as it stands before this
    // frame's turn.
    t.setPosition(t.position() + (moveSpace == SpinSpace::Self ? t.rotation() * move : move));
    // At 360 degrees per second, a step of 0.02 s turns 7.2 degrees.
    engine::Quat turn = engine::quatFromEuler(rotateDegreesPerSecond * step);
    // The order picks the axes: multiplying on the right turns about the object's own, on the left
    // about the world's.
    t.setRotation(rotateSpace == SpinSpace::Self ? t.rotation() * turn : turn * t.rotation());
}

void AutoMoveAndRotate::reflect(engine::Reflector<AutoMoveAndRotate>& r) {
    r.field("moveUnitsPerSecond", &AutoMoveAndRotate::moveUnitsPerSecond)
        .field("moveSpace", &AutoMoveAndRotate::moveSpace)
        .field("rotateDegreesPerSecond", &AutoMoveAndRotate::rotateDegreesPerSecond)
        .field("rotateSpace", &AutoMoveAndRotate::rotateSpace)
        .field("ignoreTimescale", &AutoMoveAndRotate::ignoreTimescale)
        .field("isStop", &AutoMoveAndRotate::isStop);
}

} // namespace game
