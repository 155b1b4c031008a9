#include "game/environment/ColorShaderChange.h"

#include "engine/tween/tween_scheduler.h"

namespace game {

void ColorShaderChange::onEnable() {
    for (const auto& material : materialColor) {
        if (!material) continue;
        engine::Material* m = material.get();
        // keyed by the material, so the fade stops if the material is ever let go
        engine::tweens().toColor(*m, [m] { return m->color(); }, [m](engine::Color c) { m->setColor(c); }, colors,
                                 colorchangeSpeed);
    }
}

void ColorShaderChange::reflect(engine::Reflector<ColorShaderChange>& r) {
    r.field("colors", &ColorShaderChange::colors)
        .field("materialColor", &ColorShaderChange::materialColor)
        .field("colorchangeSpeed", &ColorShaderChange::colorchangeSpeed);
}

} // namespace game
