/*
 * Keeps one offscreen picture per minimap and copies it to the screen, redrawing it only when
 * stale() finds it too old or visibly shifted. After beginFrame() advances the frame count,
 * refresh() may bring a picture up to date early; draw() then finds it fresh and only copies it.
 * endFrame() must follow both, since it drops the views neither of them touched.
 */
#include "engine/render/minimap_views.h"

#include <algorithm>
#include <cmath>

#include "engine/graphics/camera.h"
#include "engine/graphics/minimap.h"
#include "engine/render/scene_pass.h"

namespace engine {

namespace {

// How far a camera may move or turn before its map is redrawn at once, in pixels of the map.
constexpr float kStillPixels = 1;

} // namespace

MinimapViews::~MinimapViews() = default;

void MinimapViews::refresh(const Minimap& map, const Camera& camera, int width, int height, RenderStats& stats) {
    if (width <= 0 || height <= 0) return;
    View& view = viewOf(map, camera);
    view.shownAt = frame_;
    update(view, camera, width, height, stats);
}

bool MinimapViews::update(View& view, const Camera& camera, int width, int height, RenderStats& stats) {
    Mat4 viewProjection = camera.projectionMatrix(static_cast<float>(width) / static_cast<float>(height)) * camera.viewMatrix();
    if (!stale(view, viewProjection, width, height)) return true;
    if (!view.buffer.reserve(width, height)) {
        // A zero size makes the next call stale, so the buffer is tried again then.
        view.width = view.height = 0;
        return false;
    }
    GLint target = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &target);
    glBindFramebuffer(GL_FRAMEBUFFER, view.buffer.framebuffer());
    scene_.drawView(camera, 0, 0, width, height, false, false, stats);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
    view.width = width;
    view.height = height;
    view.viewProjection = viewProjection;
    view.drawnAt = frame_;
    return true;
}

void MinimapViews::draw(const Minimap& map, const Camera& camera, int x, int y, int width, int height, RenderStats& stats) {
    if (width <= 0 || height <= 0) return;
    View& view = viewOf(map, camera);
    view.shownAt = frame_;
    if (!update(view, camera, width, height, stats)) {
        // No offscreen buffer to keep it in: drawn straight onto the screen as it is.
        scene_.drawView(camera, x, y, width, height, false, false, stats);
        return;
    }
    GLint target = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, view.buffer.framebuffer());
    // The scissor test would clip the blit; it stays off afterwards.
    glDisable(GL_SCISSOR_TEST);
    glBlitFramebuffer(0, 0, width, height, x, y, x + width, y + height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
}

void MinimapViews::endFrame() {
    std::erase_if(views_, [this](const View& v) { return v.shownAt != frame_; });
}

MinimapViews::View& MinimapViews::viewOf(const Minimap& map, const Camera& camera) {
    for (View& v : views_)
        if (v.map == &map) {
            // A map given another camera starts afresh.
            if (!(v.camera == &camera)) {
                v.camera.reset(&camera);
                v.drawnAt = 0;
                // Width 0 never equals a requested width, which is above 0, so stale() has the old
                // camera's picture redrawn.
                v.width = 0;
            }
            return v;
        }
    // Adding a view may move the others, so a reference from viewOf() holds at most until the next
    // call for a new map.
    View& v = views_.emplace_back();
    v.map.reset(&map);
    v.camera.reset(&camera);
    return v;
}

bool MinimapViews::stale(const View& view, const Mat4& viewProjection, int width, int height) const {
    // A picture drawn in frame 10 serves frames 10 to 12 and is redrawn in frame 13.
    if (view.width != width || view.height != height || frame_ - view.drawnAt >= kRefreshFrames) return true;
    // Where the corners and the centre of the drawn picture are seen now.
    Mat4 back = glm::inverse(view.viewProjection);
    Vec2 half(static_cast<float>(width) / 2, static_cast<float>(height) / 2);
    constexpr Vec2 kProbes[] = {{0, 0}, {-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
    for (const Vec2& probe : kProbes) {
        Vec4 world = back * Vec4(probe, 0, 1);
        Vec4 seen = viewProjection * world;
        // The negated comparisons here and below also count NaN, as from a matrix without an
        // inverse, as stale.
        if (!(std::abs(seen.w) > 1e-6f)) return true;
        // Half the size turns a shift in normalized coordinates into pixels: 0.02 on a map 200
        // wide is 2 pixels, enough for a redraw.
        Vec2 moved = (Vec2(seen) / seen.w - probe) * half;
        if (!(glm::length(moved) < kStillPixels)) return true;
    }
    return false;
}

} // namespace engine
