#pragma once

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/reflect.h"
#include "engine/platform/material.h"

namespace game {

// Fades the main colour of shared materials to one colour whenever it is switched on.
class ColorShaderChange : public engine::Component {
public:
    engine::Color colors;
    std::vector<std::shared_ptr<engine::Material>> materialColor;
    float colorchangeSpeed = 5;

    void onEnable() override;

    static void reflect(engine::Reflector<ColorShaderChange>& r);
};

} // namespace game
