#pragma once

namespace engine {

// Registers Camera, Shape, Light, SpriteRenderer, Minimap and SceneLighting under those names for scene files.
void registerGraphicsComponents();

} // namespace engine
