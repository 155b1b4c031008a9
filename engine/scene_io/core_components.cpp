#include "engine/scene_io/core_components.h"

#include "engine/core/reflect.h"
#include "engine/core/transform.h"

namespace engine {

// Position, rotation and scale are written under an object's "transform", not as reflected fields.
void registerCoreComponents() { ComponentRegistry::instance().add<Transform>("Transform"); }

} // namespace engine
