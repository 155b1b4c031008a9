#pragma once

namespace engine {

// Registers the engine core's own component classes (Transform) with the component registry.
void registerCoreComponents();

} // namespace engine
