#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/reflect.h"
#include "engine/core/scene_event.h"

namespace engine {

class UiSystem;

// A clickable element. A pointer pressed on it and released on it again clicks it (onClick);
// onPointerDown and onPointerUp bracket every hold, for controls held down (steering, pedals).
// Clicks need the button enabled, active, interactable and inside interactable groups.
class Button : public Component {
public:
    bool interactable() const { return interactable_; }
    void setInteractable(bool i) { interactable_ = i; }
    SceneEvent& onClick() { return onClick_; }
    SceneEvent& onPointerDown() { return onPointerDown_; }
    SceneEvent& onPointerUp() { return onPointerUp_; }

    // Enabled, active, interactable and in interactable groups.
    bool acceptsInput() const;
    // Some pointer that went down on it is still down.
    bool isHeld() const { return holders_ > 0; }
    // Held with the pointer still over it: drawn pressed.
    bool isPressed() const { return pressedOver_ > 0; }

    Color normalColor() const { return normalColor_; }
    void setNormalColor(Color c) { normalColor_ = c; }
    Color pressedColor() const { return pressedColor_; }
    void setPressedColor(Color c) { pressedColor_ = c; }
    Color disabledColor() const { return disabledColor_; }
    void setDisabledColor(Color c) { disabledColor_ = c; }
    // The tint its graphic is drawn with in its current state.
    Color stateColor() const;

    // Fires onClick as a click would, when the button accepts input.
    void click();

    void onDisable() override;

    static void reflect(Reflector<Button>& r);

private:
    friend class UiSystem;

    bool interactable_ = true;
    SceneEvent onClick_;
    SceneEvent onPointerDown_;
    SceneEvent onPointerUp_;
    Color normalColor_{1, 1, 1, 1};
    Color pressedColor_{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor_{0.78f, 0.78f, 0.78f, 0.5f};
    int holders_ = 0;
    int pressedOver_ = 0;
};

} // namespace engine
