#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/core/scene_event.h"

namespace engine {
class Button;
class VehicleController;
} // namespace engine

namespace game {

// The driving controls: held on-screen buttons, the arrow keys or the player's steering keys (WASD
// unless the settings moved them; a stick on the "Horizontal" and "Vertical" axes) and Space (or
// the pad's A) to brake, fed into the bus's vehicle controller every frame. The horn, headlight and
// seat-belt keys (H, L and B unless moved; the pad's X, Y and B) fire the horn, headlight and
// seat-belt events the scene binds to the gameplay controller. Escape fires `onPause` while time runs and `onResume` while `pausePanel` is up; the
// controls are only up while driving, so the key does nothing on the start panel, and nothing
// after the outcome, which stops time. It drives the registry's bus unless `vehicle` names one.
class BusControls : public engine::Component {
public:
    engine::Ref<engine::Button> left;
    engine::Ref<engine::Button> right;
    engine::Ref<engine::Button> accelerate;
    engine::Ref<engine::Button> brake;
    engine::Ref<engine::VehicleController> vehicle;
    engine::SceneEvent onHorn;
    engine::SceneEvent onHeadlights;
    engine::SceneEvent onSeatBelt;
    engine::Ref<engine::GameObject> pausePanel;
    // While it is up (the settings over the pause panel) its own keys answer, not these.
    engine::Ref<engine::GameObject> settingsPanel;
    engine::SceneEvent onPause;
    engine::SceneEvent onResume;

    void update() override;
    void onDisable() override;

    static void reflect(engine::Reflector<BusControls>& r);

private:
    engine::VehicleController* target() const;
};

} // namespace game
