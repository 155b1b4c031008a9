#pragma once

#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/offscreen_buffer.h"
#include "engine/render/render_scale.h"
#include "engine/ui/rect_transform.h"

namespace engine {

class Camera;
class MinimapViews;
class Runtime;
class ScenePass;
class TextureCache;
class UiPass;

struct RendererOptions {
    // Where relative sprite and font paths are looked up.
    std::string assetRoot = "assets";
    // Used for labels without a font of their own.
    std::string defaultFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    // On software GL the screen's view is cleared only when its sky and ground might not cover it
    // (ScenePass); off, every view is cleared every frame.
    bool keepScreenOnSoftwareGl = true;
    // The resolution of the 3D view against the screen's (the UI is drawn at full resolution),
    // fixed for the run; or, with `followSettings`, the graphics setting's
    // (RenderSettings::renderScale), taken up at once whenever it changes, an automatic one
    // lowering itself when frames take longer than `frameBudget` seconds.
    RenderScale renderScale = RenderScale::fixed(1);
    bool followSettings = false;
    double frameBudget = 1.05 / 60;
};

// What the last frame cost the GPU side.
struct RenderStats {
    int drawCalls = 0;
    int triangles = 0; // sent to GL, before culling of back faces
    int shapes = 0;
    int uiQuads = 0;
    int screenClears = 0; // views on the screen cleared before they were drawn
};

// Draws the loaded scenes through their main camera, then the minimaps, the UI canvases and the
// ad overlays, into the current GL context's default framebuffer. Needs a current GL 3.3 context.
// Also tells the UI system the screen size drawn, so pointers hit what is on the picture.
class Renderer {
public:
    // nullptr with `error` when the shaders cannot be built.
    static std::unique_ptr<Renderer> create(const RendererOptions& options, std::string& error);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    void draw(Runtime& runtime, int width, int height);
    // Something else drew on the screen since the last frame: the next starts from a cleared one.
    void forgetScreen();
    const RenderStats& stats() const { return stats_; }
    const RenderScale& renderScale() const { return scale_; }

private:
    Renderer() = default;
    // Whether the current context rasterises on the CPU, where the buffers of the screen are plain
    // memory that lasts from frame to frame.
    static bool softwareGl();
    // Rows at the bottom and the top of the main view's rows y..y+rows that opaque banners will cover.
    static std::pair<int, int> coveredByBanners(const std::vector<Rect>& banners, int y, int rows, Vec2 screen);
    // Takes up a changed render-scale setting when the scale follows it.
    void followSetting(Runtime& runtime);
    // Feeds the time since the last frame to an automatic scale, and says when it changes.
    void timeFrame();
    // Waits until the GL has finished the frame framesInFlight_ frames back.
    void waitForOlderFrame();
    // The main camera's view over the whole screen, drawn at the render scale and stretched onto it.
    void drawScaledView(const Camera& camera, int width, int height, int hiddenBottom, int hiddenTop);

    std::unique_ptr<TextureCache> textures_;
    std::unique_ptr<ScenePass> scene_;
    std::unique_ptr<MinimapViews> minimaps_;
    std::unique_ptr<UiPass> ui_;
    RenderStats stats_;
    RenderScale scale_;
    bool followSettings_ = false;
    double frameBudget_ = 0;
    float followed_ = -1; // the setting the scale was made from, -1 before the first frame
    OffscreenBuffer scaled_;
    double lastFrame_ = -1; // steady-clock seconds when the last frame began
    // Software GL keeps a frame's binned triangles in memory until its threads have drawn them, and
    // a window that never waits for its picture (offscreen, no vsync) lets the game queue frame
    // after frame: over 130 MB of them on a town. A GPU has two frames in flight, so that it draws
    // one while the next is built. Software GL has one: its threads share the CPU with the game's,
    // so on two cores a second frame bought no frame rate, and it held 10 MB more of a night town.
    static constexpr size_t kMostFramesInFlight = 2;
    size_t framesInFlight_ = kMostFramesInFlight;
    std::array<GLsync, kMostFramesInFlight> frameDone_{};
    size_t frameCount_ = 0;
};

} // namespace engine
