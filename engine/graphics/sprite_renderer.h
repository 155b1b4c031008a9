#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/reflect.h"
#include "engine/ui/sprite.h"

namespace engine {

// A picture in the world (the place badge above a bus). A billboard turns to face the camera;
// otherwise it lies in its object's XY plane. `size` is its height in world units; the width
// follows the sprite's proportions.
class SpriteRenderer : public Component {
public:
    std::shared_ptr<Sprite> sprite;
    Color color{1, 1, 1, 1};
    float size = 1;
    bool billboard = true;

    static void reflect(Reflector<SpriteRenderer>& r);

    void onEnable() override;
    void onDisable() override;
};

} // namespace engine
