#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/reflect.h"

namespace game {

// A marker for a place in a scene (a way point, a start): a solid sphere drawn only in the
// desktop build's debug view, never in the game itself.
class DrawGizmo : public engine::Component {
public:
    float size = 0.1f;
    // Alpha above 1 draws as opaque.
    engine::Color color{1, 1, 1, 255};

    void onEnable() override;
    void onDisable() override;

    static void reflect(engine::Reflector<DrawGizmo>& r);
};

} // namespace game
