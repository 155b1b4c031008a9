#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace engine {

class Runtime;

// Keys, pointers and virtual axes as the game reads them during a frame. The window layer (or a
// test, or an automation script) reports changes at any time on the main thread; they become
// visible at the start of the next frame, and the "down" and "up" edges last exactly that frame.
//
// Keys are named in lower case: "left", "right", "up", "down", "space", "escape", "return",
// "f11", letters "a".."z", digits "0".."9" (SDL's key names, lower-cased). A controller's face
// buttons have names of their own, "pad a", "pad b", "pad x" and "pad y", so that the pad's A can
// press a panel's button while Space, the keyboard's brake, presses none. Names are matched
// without regard to case.
//
// Pointers are numbered: 0 is the primary one (left mouse button or first touch), further touches
// take 1, 2, ... Positions are screen pixels, origin at the lower-left corner, Y up.
//
// Axes: "Mouse X" and "Mouse Y" are the primary pointer's movement during the last frame (pixels
// times the pointer sensitivity); "Horizontal" and "Vertical" come from the arrow keys and a
// second pair each (A/D and S/W unless setAxisKeys moved them), -1, 0 or 1, or from a virtual axis of that name while no such key is held; "Mouse ScrollWheel"
// is the wheel's turn during the last frame (notches, positive away from the user); any other
// name reads a virtual axis set with setAxis (controller sticks and triggers, -1..1).
class Input {
public:
    // One change of a pointer during the frame, in the order it happened.
    struct PointerEvent {
        bool down;
        Vec2 position;
    };

    // The runtime's input, with its start-of-frame bookkeeping hooked into the frame loop.
    static Input& of(Runtime& runtime);
    static Input& current();

    // True for the names the window layer reports for the keys a player has: letters, digits,
    // the arrows, "space", "escape", "return", "keypad enter", "tab", "backspace", "delete",
    // "home", "end", "pageup", "pagedown", "f1".."f12" and the pad's four face buttons, in any case. Scripts refuse other names up front, as
    // a key no keyboard sends would pass silently and test nothing.
    static bool isKeyName(std::string_view name);
    // The names above in a short form for help texts.
    static const char* keyNamesHelp();

    // ---- reporting (window layer, tests, scripts)
    void pressKey(std::string_view name);
    void releaseKey(std::string_view name);
    // Moves a pointer, pressing or releasing it when `down` changes.
    void setPointer(Vec2 position, bool down, int pointer = 0);
    void setAxis(std::string_view name, float value);
    // Turns the mouse wheel by `notches` (positive away from the user).
    void scroll(float notches) { scrolled_ += notches; }
    // Lets go of every key and pointer (focus lost).
    void releaseAll();
    void setPointerSensitivity(float s) { sensitivity_ = s; }

    // ---- reading (game code)
    bool getKey(std::string_view name) const;
    bool getKeyDown(std::string_view name) const;
    bool getKeyUp(std::string_view name) const;
    // Key presses reported so far: a mark to tell later presses from earlier ones.
    uint64_t presses() const { return presses_; }
    // getKeyDown, for a press reported after `mark` was taken (a key already down then, or
    // pressed before it in the same frame, does not count).
    bool getKeyDownSince(std::string_view name, uint64_t mark) const;
    float getAxis(std::string_view name) const;
    // The keys pressed this frame (a key being rebound takes the first of them).
    const std::set<std::string>& keysDown() const { return frameDown_; }
    // The second pair of keys of "Horizontal" or "Vertical", beside the arrows.
    void setAxisKeys(std::string_view axis, std::string_view negative, std::string_view positive);

    Vec2 pointerPosition(int pointer = 0) const;
    bool pointerHeld(int pointer = 0) const;
    bool pointerPressed(int pointer = 0) const;
    bool pointerReleased(int pointer = 0) const;
    // This frame's presses and releases of a pointer, in order.
    const std::vector<PointerEvent>& pointerEvents(int pointer) const;
    // Every pointer ever reported, by number.
    std::vector<int> pointers() const;

    // Publishes the changes reported since the last call; run at the start of each frame.
    void beginFrame();

private:
    struct Pointer {
        Vec2 position{0, 0};
        bool down = false;
        std::vector<PointerEvent> events;
    };
    struct PointerFrame {
        Vec2 position{0, 0};
        Vec2 delta{0, 0};
        bool held = false;
        std::vector<PointerEvent> events;
    };

    static std::string keyName(std::string_view name);
    const PointerFrame* frameOf(int pointer) const;

    int hook_ = 0;
    float sensitivity_ = 1;
    float scrolled_ = 0;
    float frameScroll_ = 0;

    std::set<std::string> keysHeld_;
    std::set<std::string> keysPressed_;
    std::set<std::string> keysReleased_;
    std::set<std::string> frameHeld_;
    std::set<std::string> frameDown_;
    std::set<std::string> frameUp_;
    std::map<std::string, uint64_t, std::less<>> pressedAt_; // each key's latest press, counted by presses_
    uint64_t presses_ = 0;

    std::map<int, Pointer> pointers_;
    std::map<int, PointerFrame> frame_;
    std::map<std::string, float, std::less<>> axes_;
    std::string left_ = "a", right_ = "d", down_ = "s", up_ = "w";
};

} // namespace engine
