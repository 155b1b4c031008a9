/*
 * Lists the minimap in its runtime's GraphicsWorld while enabled, which also keeps its camera from
 * being chosen as the main one.
 */
#include "engine/graphics/minimap.h"

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/graphics_world.h"

namespace engine {

void Minimap::reflect(Reflector<Minimap>& r) {
    r.field("camera", &Minimap::camera).field("border", &Minimap::border);
}

void Minimap::onEnable() { GraphicsWorld::of(gameObject().runtime()).add(*this); }
void Minimap::onDisable() { GraphicsWorld::of(gameObject().runtime()).remove(*this); }

} // namespace engine
