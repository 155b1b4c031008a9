#pragma once

namespace engine {

// Registers the "material" asset loader.
void registerPlatformComponents();

} // namespace engine
