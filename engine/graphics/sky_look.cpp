/*
 * Builds a SkyLook from a sky material, starting from the struct's defaults and overwriting just
 * the values the material has; currentSky feeds it the skybox of the runtime's render settings.
 */
#include "engine/graphics/sky_look.h"

#include "engine/core/runtime.h"
#include "engine/platform/material.h"
#include "engine/platform/render_settings.h"

namespace engine {

SkyLook skyLookOf(const Material* sky) {
    SkyLook look;
    if (!sky) return look;
    // "_TopColor" wins when a material has both; "_Tint" is not read then.
    if (sky->hasColor("_TopColor")) look.top = sky->getColor("_TopColor");
    else if (sky->hasColor("_Tint")) look.top = sky->getColor("_Tint");
    if (sky->hasColor("_HorizonColor")) look.horizon = sky->getColor("_HorizonColor");
    if (sky->hasColor("_GroundColor")) look.ground = sky->getColor("_GroundColor");
    if (sky->hasFloat("_Rotation")) look.rotationDegrees = sky->getFloat("_Rotation");
    if (sky->hasFloat("_Clouds")) look.clouds = sky->getFloat("_Clouds");
    if (sky->hasFloat("_Stars")) look.stars = sky->getFloat("_Stars");
    return look;
}

SkyLook currentSky(Runtime& runtime) {
    auto* settings = runtime.findService<RenderSettings>();
    // Without render settings the null material yields the default look.
    return skyLookOf(settings ? settings->skybox.get() : nullptr);
}

} // namespace engine
