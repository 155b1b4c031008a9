#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/reflect.h"

namespace engine {

class Camera;

// Shows a camera's view (a top-down map camera) inside its own UI rectangle. The driving screen
// shows and hides it by its scale: a zero scale draws nothing. Without a UI rectangle the
// camera's own viewport rect is used.
class Minimap : public Component {
public:
    Ref<Camera> camera;
    // Frame round the view, in reference pixels; 0 for none.
    float border = 4;

    static void reflect(Reflector<Minimap>& r);

    void onEnable() override;
    void onDisable() override;
};

} // namespace engine
