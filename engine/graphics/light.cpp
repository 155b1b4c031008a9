/*
 * Exposes a light's settings to reflection and keeps the light in its runtime's GraphicsWorld from
 * onEnable to onDisable.
 */
#include "engine/graphics/light.h"

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/graphics/graphics_world.h"

namespace engine {

void Light::reflect(Reflector<Light>& r) {
    r.field("type", &Light::type)
        .field("color", &Light::color)
        .field("intensity", &Light::intensity)
        .field("range", &Light::range)
        .field("spotAngle", &Light::spotAngle);
}

void Light::onEnable() { GraphicsWorld::of(gameObject().runtime()).add(*this); }
// The world holds a raw pointer, so the light must leave before it is destroyed.
void Light::onDisable() { GraphicsWorld::of(gameObject().runtime()).remove(*this); }

} // namespace engine
