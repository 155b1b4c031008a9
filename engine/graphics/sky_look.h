#pragma once

#include "engine/core/math.h"

namespace engine {

class Material;
class Runtime;

// The sky as the renderer paints it: a gradient from the ground colour below the horizon through
// the horizon colour to the top colour, with clouds and stars that turn about the vertical axis.
struct SkyLook {
    Color top{0.25f, 0.50f, 0.90f, 1};
    Color horizon{0.75f, 0.87f, 0.98f, 1};
    Color ground{0.45f, 0.47f, 0.45f, 1};
    float rotationDegrees = 0;
    float clouds = 0.5f; // 0 none, 1 overcast
    float stars = 0;     // 0 none, 1 a clear night
};

// Reads a sky material: "_TopColor" (or its "_Tint"), "_HorizonColor", "_GroundColor",
// "_Rotation" (degrees), "_Clouds" and "_Stars"; missing properties keep the day sky's values.
SkyLook skyLookOf(const Material* sky);
// The sky of the runtime's render settings.
SkyLook currentSky(Runtime& runtime);

} // namespace engine
