#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/reflect.h"

namespace engine {

enum class LightType { Directional = 0, Spot = 1, Point = 2 };

// A light shining along its object's +Z (directional and spot) or all round (point).
class Light : public Component {
public:
    LightType type = LightType::Directional;
    Color color{1, 0.96f, 0.88f, 1};
    float intensity = 1;
    float range = 10;     // spot and point: distance where the light has faded out
    float spotAngle = 30; // spot: full cone angle, degrees

    static void reflect(Reflector<Light>& r);

    void onEnable() override;
    void onDisable() override;
};

} // namespace engine
