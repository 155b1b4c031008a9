#pragma once

#include <memory>
#include <string>

#include "engine/render/renderer.h"
#include "engine/render/window.h"

namespace engine::test {

// An offscreen window of the given size and a renderer on it, reading the game's own assets. Suites
// keep one for all their tests, since compiling the shaders is the slow part. Where no OpenGL
// context can be made, the window (or the renderer) stays empty and its error says why.
inline void openOffscreen(int width, int height, std::unique_ptr<Window>& window, std::unique_ptr<Renderer>& renderer,
                          std::string& windowError, std::string& rendererError) {
    WindowOptions options;
    options.width = width;
    options.height = height;
    options.offscreen = true;
    options.vsync = false;
    options.resizable = false;
    window = Window::open(options, windowError);
    if (!window) return;
    RendererOptions r;
    r.assetRoot = COACHLINE_SOURCE_DIR "/assets";
    renderer = Renderer::create(r, rendererError);
}

} // namespace engine::test
