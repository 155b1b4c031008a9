#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/reflect.h"

namespace engine {
class Camera;
class Canvas;
class GameObject;
} // namespace engine

namespace game {

// Switches a canvas to be drawn through a camera of its own (and another camera off) when shown.
class ChangeCanvasOverlay : public engine::Component {
public:
    engine::Ref<engine::GameObject> disableCamera;
    engine::Ref<engine::Camera> canvasCamera;
    engine::Ref<engine::Canvas> canvas;

    void onEnable() override;

    static void reflect(engine::Reflector<ChangeCanvasOverlay>& r);
};

} // namespace game
