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
};

} // namespace engine
