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
    // The light top-down map views are drawn in, flat from every side in place of the sun and the
    // ambient light, so that a night map reads like a day one; black keeps the scene's own light.
    Color mapLight{0, 0, 0, 1};

    // Graphics detail, lowered for slow machines: the share of each camera's far plane that is
    // drawn, how many lamps shade a view besides the sun (the renderer's most is 4), and whether
    // the distance fades into haze.
    float drawDistance = 1;
    int lamps = 4;
    bool haze = true;
    // Text drawn this much larger than its labels ask for.
    float textScale = 1;
    // The share of the screen's resolution the 3D view is drawn at (the renderer keeps it within
    // its floor and 1); 0 leaves it to the renderer, which lowers it while frames miss their budget.
    float renderScale = 0;
    // The share the renderer draws at now, told back by it so that the settings can show a scale
    // it lowered by itself; 0 while nothing draws (headless).
    float renderScaleInUse = 0;
};

} // namespace engine
