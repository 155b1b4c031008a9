/*
 * Ties the graphics component types to the names that scene data uses for them.
 */
#include "engine/graphics/graphics_components.h"

#include "engine/core/reflect.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/light.h"
#include "engine/graphics/minimap.h"
#include "engine/graphics/scene_lighting.h"
#include "engine/graphics/shape.h"
#include "engine/graphics/sprite_renderer.h"

namespace engine {

void registerGraphicsComponents() {
    auto& registry = ComponentRegistry::instance();
    // The string is the key, separate from the C++ class name, so changing it breaks scenes that
    // use the old one.
    registry.add<Camera>("Camera");
    registry.add<Shape>("Shape");
    registry.add<Light>("Light");
    registry.add<SpriteRenderer>("SpriteRenderer");
    registry.add<Minimap>("Minimap");
    registry.add<SceneLighting>("SceneLighting");
}

} // namespace engine
