#pragma once

#include <epoxy/gl.h>

#include <cstdint>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/render/offscreen_buffer.h"

namespace engine {

class Camera;
class Minimap;
class ScenePass;
struct RenderStats;

// The minimaps' pictures. Each is drawn through its camera into an offscreen buffer of its own
// pixel size and copied onto the screen. A map changes little from one frame to the next while
// its second draw of the scene costs a large part of a software-GL frame, so it is redrawn only
// every few frames, and at once when it is new, its size changed or its camera moved or turned by
// a pixel or more. Lamps are not shaded in it: from above they light a few pixels of the map.
class MinimapViews {
public:
    explicit MinimapViews(ScenePass& scene) : scene_(scene) {}
    ~MinimapViews();
    MinimapViews(const MinimapViews&) = delete;
    MinimapViews& operator=(const MinimapViews&) = delete;

    // Frames drawn from one picture at most.
    static constexpr int64_t kRefreshFrames = 3;

    void beginFrame() { ++frame_; }
    // Brings the offscreen picture of `map` up to date for a rectangle of this size. Done before
    // the screen's own drawing starts: software GL finishes the picture it is drawing whenever
    // another framebuffer is bound, so a map drawn in the middle of the screen's frame splits it.
    void refresh(const Minimap& map, const Camera& camera, int width, int height, RenderStats& stats);
    // Shows `map` through `camera` in the pixel rectangle (bottom-left origin) of the framebuffer
    // bound for drawing, refreshing its picture first if that was not done.
    void draw(const Minimap& map, const Camera& camera, int x, int y, int width, int height, RenderStats& stats);
    // Frees the buffers of the minimaps not shown this frame.
    void endFrame();

private:
    struct View {
        Ref<const Minimap> map;
        Ref<const Camera> camera;
        OffscreenBuffer buffer;
        int width = 0, height = 0; // of the picture drawn, 0 when there is none
        Mat4 viewProjection{1};
        int64_t drawnAt = 0, shownAt = 0;
    };

    View& viewOf(const Minimap& map, const Camera& camera);
    // False when the picture could not be kept offscreen.
    bool update(View& view, const Camera& camera, int width, int height, RenderStats& stats);
    bool stale(const View& view, const Mat4& viewProjection, int width, int height) const;

    ScenePass& scene_;
    std::vector<View> views_;
    int64_t frame_ = 0;
};

} // namespace engine
