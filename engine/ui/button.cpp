/*
 * Works out from the button's own flag and its groups whether it takes input and which tint it
 * shows, with press counts open to UiSystem as a friend.
 */
#include "engine/ui/button.h"

#include "engine/core/game_object.h"
#include "engine/ui/ui_group.h"

namespace engine {

bool Button::acceptsInput() const {
    return isActiveAndEnabled() && interactable_ && UiGroup::effectiveInteractable(gameObject());
}

Color Button::stateColor() const {
    // Unlike acceptsInput, this ignores the active and enabled state.
    if (!interactable_ || !UiGroup::effectiveInteractable(gameObject())) return disabledColor_;
    return isPressed() ? pressedColor_ : normalColor_;
}

void Button::click() {
    if (acceptsInput()) onClick_.invoke();
}

// Clearing both counts keeps a button disabled in mid-press from still reading as held or pressed
// when it is enabled again.
void Button::onDisable() {
    holders_ = 0;
    pressedOver_ = 0;
}

void Button::reflect(Reflector<Button>& r) {
    r.field("interactable", &Button::interactable_)
        .field("onClick", &Button::onClick_)
        .field("onPointerDown", &Button::onPointerDown_)
        .field("onPointerUp", &Button::onPointerUp_)
        .field("normalColor", &Button::normalColor_)
        .field("pressedColor", &Button::pressedColor_)
        .field("disabledColor", &Button::disabledColor_)
        .method("SetInteractable", &Button::setInteractable)
        .method("Click", &Button::click);
}

} // namespace engine
