#pragma once

#include <functional>
#include <memory>
#include <string>

struct SDL_Window;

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
    void pollEvents(Input& input);
    bool quitRequested() const { return quitRequested_; }
    // Called with false when the window loses the focus and true when it has it again.
    void setFocusListener(std::function<void(bool focused)> listener) { focusListener_ = std::move(listener); }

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
    Window() = default;
    void handleKey(Input& input, int sdlKey, bool down, bool repeat);

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool quitRequested_ = false;
    bool fullscreen_ = false;
    std::function<void(bool)> focusListener_;
};

} // namespace engine
