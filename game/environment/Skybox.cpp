#include "game/environment/Skybox.h"

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/platform/render_settings.h"
#include "game/state/constant.h"
#include "game/state/numbering.h"

namespace game {
namespace {
// How often the sky's angle is written: fine enough that the turn looks smooth.
constexpr double kTurnStep = 0.02;
}

void Skybox::start() {
    if (daySkybox && constant::additiveSceneDayNightIndex == kDayEnvironment) currentMaterial = daySkybox;
    else if (nightskybox && constant::additiveSceneDayNightIndex == kNightEnvironment) currentMaterial = nightskybox;
    if (!currentMaterial) return;
    gameObject().runtime().service<engine::RenderSettings>().skybox = currentMaterial;
    startRoutine(turn());
}

engine::Routine Skybox::turn() {
    engine::Runtime& runtime = gameObject().runtime();
    for (;;) {
        co_await engine::waitScaled(kTurnStep);
        // the angle is absolute: scaled time since start, so a pause holds the sky where it is
        if (auto& sky = runtime.service<engine::RenderSettings>().skybox)
            sky->setFloat("_Rotation", static_cast<float>(runtime.time().time() * skyboxRotationSpeed));
    }
}

void Skybox::reflect(engine::Reflector<Skybox>& r) {
    r.field("skyboxRotationSpeed", &Skybox::skyboxRotationSpeed)
        .field("currentMaterial", &Skybox::currentMaterial)
        .field("daySkybox", &Skybox::daySkybox)
        .field("nightskybox", &Skybox::nightskybox);
}

} // namespace game
