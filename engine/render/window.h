#pragma once

#include <SDL.h>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/core/math.h"

namespace engine {

class Input;

struct WindowOptions {
    std::string title = "Coachline";
    int width = 1280;
    int height = 720;
    bool resizable = true;
    bool vsync = true;
    bool fullscreen = false;
    // No screen at all: SDL's offscreen video driver (EGL, no X server), for tests and benchmarks.
    bool offscreen = false;
};

// The desktop window with its OpenGL 3.3 core context, current on the calling thread.
class Window {
public:
    // nullptr with `error` saying why when no window or context can be made.
    static std::unique_ptr<Window> open(const WindowOptions& options, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Handles every pending event: keys, mouse, touch and controllers go to `input`; F11 toggles
    // fullscreen; focus changes reach the focus listener; closing the window asks to quit.
    // Keys keep SDL's names in lower case ("left", "space", "escape", "f11", "w"). The mouse and
    // the first touch are pointer 0, further touches 1, 2, ...; positions are drawable pixels from
    // the lower-left corner. A controller's left stick is the "Horizontal" axis, its right minus
    // left trigger the "Vertical" axis; A, B, X and Y are "pad a", "pad b", "pad x" and "pad y",
    // Start "escape", the pad the arrow keys.
    void pollEvents(Input& input);
    bool quitRequested() const { return quitRequested_; }
    // Called with false when the window loses the focus and true when it has it again.
    void setFocusListener(std::function<void(bool focused)> listener) { focusListener_ = std::move(listener); }
    // Called when the system reports that memory is running low.
    void setLowMemoryListener(std::function<void()> listener) { lowMemoryListener_ = std::move(listener); }

    // Drawable size in pixels.
    int width() const;
    int height() const;
    void setFullscreen(bool fullscreen);
    bool fullscreen() const { return fullscreen_; }
    void swapBuffers();
    // Writes what was last drawn (before swapBuffers) as a PNG; false with `error` on failure.
    bool screenshot(const std::string& path, std::string& error) const;

    SDL_Window* handle() const { return window_; }

private:
    struct Finger {
        SDL_FingerID id = 0;
        bool used = false;
    };

    Window() = default;
    void handleKey(Input& input, const SDL_KeyboardEvent& key);
    Vec2 toScreen(float windowX, float windowY) const;
    int fingerSlot(SDL_FingerID finger, bool claim);

    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    Uint32 systems_ = 0;
    std::map<SDL_JoystickID, SDL_GameController*> controllers_;
    std::array<Finger, 10> fingers_{};
    std::array<float, 2> triggers_{};
    std::string keyName_;
    bool quitRequested_ = false;
    bool fullscreen_ = false;
    std::function<void(bool)> focusListener_;
    std::function<void()> lowMemoryListener_;
};

} // namespace engine
