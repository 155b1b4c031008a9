#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/reflect.h"

namespace engine {

class Button;

// Keyboard and controller play of a UI panel: the arrow keys (and a pad) move a focus between the
// panel's buttons, Enter (or the controller's A) presses the focused one, and Escape (or the
// controller's B) presses the panel's back button. Space is the brake and presses nothing, so a
// driver braking as a panel opens over the road never presses its button; and only a key gone
// down after the panel opened counts, so a key held from before (the pad's A braking) does not
// either. Keys listed in `shortcutKeys` press the button at the same place in `shortcutButtons`
// (the garage's arrows). Of several panels on screen the one enabled last takes the keys, so a
// pop-up over a panel answers first. The focus frame is placed round the focused button once the
// keyboard is used, and hidden again by a pointer press or while a pop-up with a frame of its own
// takes the keys.
class KeyNavigation : public Component {
public:
    Ref<Button> backButton;
    Ref<Button> firstButton;
    Ref<GameObject> focusFrame;
    std::vector<std::string> shortcutKeys;
    std::vector<Ref<Button>> shortcutButtons;

    // Pixels the focus frame stands off the button's edge.
    static constexpr float kFrameMargin = 6;

    void onEnable() override;
    void onDisable() override;
    void update() override;

    // The button Enter would press: the focused one while it takes input, else the first button.
    Button* focused() const;
    // The panel that takes the keys now, if any.
    static KeyNavigation* current(Runtime& runtime);
    // This frame's keys are taken by something else (a key being rebound): no panel answers them.
    // Called before the panels' updates, from a component ahead of them.
    static void keysTaken(Runtime& runtime);

    static void reflect(Reflector<KeyNavigation>& r);

private:
    void move(Vec2 direction);
    void placeFrame();
    std::vector<Button*> buttons() const;

    Ref<Button> focus_;
    unsigned long order_ = 0;
    uint64_t opened_ = 0; // the input's press count when the panel opened: earlier presses are not its
};

} // namespace engine
