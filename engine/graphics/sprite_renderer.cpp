/*
 * Keeps a sprite component listed in its runtime's GraphicsWorld from enable to disable, and
 * exposes its fields to reflection.
 */
#include "engine/graphics/sprite_renderer.h"

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/graphics/graphics_world.h"

namespace engine {

void SpriteRenderer::reflect(Reflector<SpriteRenderer>& r) {
    // These strings are separate from the member names, so renaming a member leaves them
    // unchanged.
    r.field("sprite", &SpriteRenderer::sprite)
        .field("color", &SpriteRenderer::color)
        .field("size", &SpriteRenderer::size)
        .field("billboard", &SpriteRenderer::billboard);
}

void SpriteRenderer::onEnable() { GraphicsWorld::of(gameObject().runtime()).add(*this); }
void SpriteRenderer::onDisable() { GraphicsWorld::of(gameObject().runtime()).remove(*this); }

} // namespace engine
