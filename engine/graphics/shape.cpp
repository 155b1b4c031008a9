/*
 * Exposes a shape's fields to reflection and keeps the shape in its runtime's GraphicsWorld while
 * enabled.
 */
#include "engine/graphics/shape.h"

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/graphics/graphics_world.h"

namespace engine {

void Shape::reflect(Reflector<Shape>& r) {
    r.field("mesh", &Shape::mesh)
        .field("material", &Shape::material)
        .field("color", &Shape::color)
        .field("emission", &Shape::emission)
        .field("static", &Shape::isStatic)
        .field("mapOnly", &Shape::mapOnly);
}

void Shape::onEnable() { GraphicsWorld::of(gameObject().runtime()).add(*this); }

void Shape::setStatic(bool value) {
    if (value == isStatic) return;
    bool live = isActiveAndEnabled();
    // The world picks a list from isStatic only on entry, so a live shape leaves before the flag
    // changes and re-enters after it.
    if (live) onDisable();
    isStatic = value;
    if (live) onEnable();
}

void Shape::onDisable() { GraphicsWorld::of(gameObject().runtime()).remove(*this); }

} // namespace engine
