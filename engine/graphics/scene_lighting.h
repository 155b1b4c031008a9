#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/reflect.h"
#include "engine/platform/material.h"
#include "engine/platform/render_settings.h"

namespace engine {

// A scene's lighting set-up: its sky material, ambient light and the light its maps are drawn in
// (RenderSettings::mapLight). Enabled, it becomes the runtime's
// RenderSettings; with scenes loaded on top of each other the last one enabled shows, and when the
// one showing goes away the one enabled before it (or what was there before any) comes back.
class SceneLighting : public Component {
public:
    std::shared_ptr<Material> skybox;
    Color ambientColor = RenderSettings{}.ambientLight;
    Color mapLight = RenderSettings{}.mapLight;

    static void reflect(Reflector<SceneLighting>& r);

    void onEnable() override;
    void onDisable() override;
};

} // namespace engine
