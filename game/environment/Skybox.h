#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/core/reflect.h"
#include "engine/platform/material.h"
#include "engine/routine/routine.h"

namespace game {

// Puts the day or night sky up, as the play state's environment asks, and turns it slowly.
class Skybox : public engine::Component {
public:
    // Degrees of turn per second of scaled game time.
    float skyboxRotationSpeed = 0;
    std::shared_ptr<engine::Material> currentMaterial;
    std::shared_ptr<engine::Material> daySkybox;
    std::shared_ptr<engine::Material> nightskybox;

    void start() override;

    static void reflect(engine::Reflector<Skybox>& r);

private:
    engine::Routine turn();
};

} // namespace game
