/*
 * Turns one camera object off on enable and gives the canvas another to be drawn through. This is
 * one-way: disabling the component restores neither the cameras nor the canvas.
 */
#include "game/ui/ChangeCanvasOverlay.h"

#include "engine/core/game_object.h"
#include "engine/graphics/camera.h"
#include "engine/ui/canvas.h"

namespace game {

void ChangeCanvasOverlay::onEnable() {
    if (disableCamera) disableCamera->setActive(false);
    if (!canvas || !canvasCamera) return;
    engine::GameObject& camera = canvasCamera->gameObject();
    // Comes after the switch-off above, so the camera ends up on even if both fields name the same
    // object.
    camera.setActive(true);
    canvas->setRenderMode(engine::RenderMode::ScreenSpaceCamera);
    canvas->setWorldCamera(&camera);
}

void ChangeCanvasOverlay::reflect(engine::Reflector<ChangeCanvasOverlay>& r) {
    r.field("disableCamera", &ChangeCanvasOverlay::disableCamera)
        .field("canvasCamera", &ChangeCanvasOverlay::canvasCamera)
        .field("canvas", &ChangeCanvasOverlay::canvas);
}

} // namespace game
