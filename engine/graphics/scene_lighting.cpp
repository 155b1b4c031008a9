/*
 * Applies a scene's lighting to the runtime's RenderSettings and undoes it in whatever order
 * scenes go away. Each onEnable pushes onto a per-runtime stack and overwrites the settings;
 * onDisable removes the entry and rewrites the settings only if it was the last.
 */
#include "engine/graphics/scene_lighting.h"

#include <algorithm>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"

namespace engine {

namespace {

// The enabled lightings of one runtime in the order they were enabled, and the settings from
// before the first of them.
struct LightingStack {
    std::vector<const SceneLighting*> enabled;
    std::shared_ptr<Material> baseSky;
    Color baseAmbient;
    Color baseMapLight;
};

} // namespace

void SceneLighting::reflect(Reflector<SceneLighting>& r) {
    r.field("skybox", &SceneLighting::skybox)
        .field("ambientColor", &SceneLighting::ambientColor)
        .field("mapLight", &SceneLighting::mapLight);
}

void SceneLighting::onEnable() {
    Runtime& runtime = gameObject().runtime();
    auto& stack = runtime.service<LightingStack>();
    auto& settings = runtime.service<RenderSettings>();
    // Only the first lighting saves the base values; a later one would save its predecessor's
    // settings instead.
    if (stack.enabled.empty()) {
        stack.baseSky = settings.skybox;
        stack.baseAmbient = settings.ambientLight;
        stack.baseMapLight = settings.mapLight;
    }
    stack.enabled.push_back(this);
    settings.skybox = skybox;
    settings.ambientLight = ambientColor;
    settings.mapLight = mapLight;
}

void SceneLighting::onDisable() {
    Runtime& runtime = gameObject().runtime();
    auto& stack = runtime.service<LightingStack>();
    auto it = std::find(stack.enabled.begin(), stack.enabled.end(), this);
    if (it == stack.enabled.end()) return;
    // Worked out before the erase, which invalidates the iterator. With A then B enabled,
    // disabling A changes nothing on screen, and disabling B afterwards restores the base.
    bool showing = it + 1 == stack.enabled.end();
    stack.enabled.erase(it);
    if (!showing) return;
    auto& settings = runtime.service<RenderSettings>();
    if (stack.enabled.empty()) {
        // The saved sky can be moved out because the next first onEnable saves it afresh.
        settings.skybox = std::move(stack.baseSky);
        settings.ambientLight = stack.baseAmbient;
        settings.mapLight = stack.baseMapLight;
    } else {
        const SceneLighting& showing = *stack.enabled.back();
        settings.skybox = showing.skybox;
        settings.ambientLight = showing.ambientColor;
        settings.mapLight = showing.mapLight;
    }
}

} // namespace engine
