#pragma once

#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {

class Button;
class Canvas;
class GameObject;
class Input;
class Runtime;

// Routes pointers to buttons. Hit-testing goes over the screen-space canvases from the highest
// sorting order down and, inside a canvas, from the last drawn element back (children over their
// parent, later siblings over earlier ones). The first element hit that catches pointers (a raycast
// image or text, or a button) decides: the button on it or above it gets the pointer if it accepts
// input; otherwise the pointer is swallowed. Groups that do not block raycasts let pointers
// through their subtree; inactive objects and disabled components are never hit.
class UiSystem {
public:
    // The runtime's UI system, processed at the start of every frame right after the input.
    static UiSystem& of(Runtime& runtime);

    Vec2 screenSize() const { return screenSize_; }
    void setScreenSize(Vec2 size) { screenSize_ = size; }

    // The element that catches a pointer at this point, or nullptr over empty screen.
    GameObject* raycast(Vec2 screenPoint, Vec2 screenSize) const;
    // The button a pointer at this point would press, or nullptr.
    Button* buttonAt(Vec2 screenPoint, Vec2 screenSize) const;
    Button* buttonAt(Vec2 screenPoint) const { return buttonAt(screenPoint, screenSize_); }
    // Whether a pointer at this point is over some UI element (so it should not steer the world).
    bool isOverUi(Vec2 screenPoint) const { return raycast(screenPoint, screenSize_) != nullptr; }

    // Canvases tell the system they exist when they wake, so that nobody searches the scenes for them.
    void addCanvas(Canvas& canvas);
    // The active screen-space root canvases, in the order they woke (later ones over earlier ones
    // of the same sorting order), sorted by sorting order, lowest first: the order they draw in.
    void rootCanvases(std::vector<Canvas*>& out) const;

    // Presses, holds, releases and clicks for this frame's pointer events.
    void process(const Input& input);
    // While blocked (something drawn over every canvas, such as a full-screen ad, takes the
    // pointers) no button is pressed and holds in progress end without a click.
    void setBlocked(bool blocked) { blocked_ = blocked; }
    bool blocked() const { return blocked_; }

private:
    struct Press {
        int pointer;
        Ref<Button> button;
    };
    void press(int pointer, Vec2 at);
    void release(int pointer, Vec2 at);

    Runtime* runtime_ = nullptr;
    int hook_ = 0;
    Vec2 screenSize_{1280, 720};
    bool blocked_ = false;
    std::vector<Press> presses_;
    mutable std::vector<Ref<Canvas>> canvases_; // in waking order; gone ones are dropped when met
};

} // namespace engine
