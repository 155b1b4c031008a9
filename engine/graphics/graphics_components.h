#pragma once

namespace engine {

// Registers Camera, Shape, Light, SpriteRenderer and Minimap under those names for scene files.
void registerGraphicsComponents();

} // namespace engine
