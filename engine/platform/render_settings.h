#pragma once

#include <memory>

#include "engine/core/math.h"
#include "engine/platform/material.h"

namespace engine {

// The lighting set-up of the loaded scenes (`runtime.service<RenderSettings>()`): the sky the
// renderer draws and the ambient light colour.
class RenderSettings {
public:
    std::shared_ptr<Material> skybox;
    Color ambientLight{0.2f, 0.2f, 0.2f, 1};

    // Graphics detail, lowered for slow machines: the share of each camera's far plane that is
    // drawn, how many lamps shade a view besides the sun (the renderer's most is 4), and whether
    // the distance fades into haze.
    float drawDistance = 1;
    int lamps = 4;
    bool haze = true;
    // Text drawn this much larger than its labels ask for.
    float textScale = 1;
};

} // namespace engine
