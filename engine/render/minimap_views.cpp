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

MinimapViews::~MinimapViews() {
    for (View& v : views_) release(v);
}

void MinimapViews::draw(const Minimap& map, const Camera& camera, int x, int y, int width, int height, RenderStats& stats) {
    if (width <= 0 || height <= 0) return;
    View& view = viewOf(map, camera);
    view.shownAt = frame_;
    GLint target = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
    Mat4 viewProjection = camera.projectionMatrix(static_cast<float>(width) / static_cast<float>(height)) * camera.viewMatrix();
    if (stale(view, viewProjection, width, height)) {
        if (!reserve(view, width, height)) {
            // No offscreen buffer to keep it in: drawn straight onto the screen as it is.
            scene_.drawView(camera, x, y, width, height, false, false, stats);
            return;
        }
        glBindFramebuffer(GL_FRAMEBUFFER, view.framebuffer);
        scene_.drawView(camera, 0, 0, width, height, false, false, stats);
        view.width = width;
        view.height = height;
        view.viewProjection = viewProjection;
        view.drawnAt = frame_;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, view.framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(target));
    glDisable(GL_SCISSOR_TEST);
    glBlitFramebuffer(0, 0, width, height, x, y, x + width, y + height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
}

void MinimapViews::endFrame() {
    auto gone = std::remove_if(views_.begin(), views_.end(), [this](View& v) {
        if (v.shownAt == frame_) return false;
        release(v);
        return true;
    });
    views_.erase(gone, views_.end());
}

MinimapViews::View& MinimapViews::viewOf(const Minimap& map, const Camera& camera) {
    for (View& v : views_)
        if (v.map == &map) {
            // A map given another camera starts afresh.
            if (!(v.camera == &camera)) {
                v.camera.reset(&camera);
                v.drawnAt = 0;
                v.width = 0;
            }
            return v;
        }
    View& v = views_.emplace_back();
    v.map.reset(&map);
    v.camera.reset(&camera);
    return v;
}

bool MinimapViews::stale(const View& view, const Mat4& viewProjection, int width, int height) const {
    if (view.width != width || view.height != height || frame_ - view.drawnAt >= kRefreshFrames) return true;
    // Where the corners and the centre of the drawn picture are seen now.
    Mat4 back = glm::inverse(view.viewProjection);
    Vec2 half(static_cast<float>(width) / 2, static_cast<float>(height) / 2);
    constexpr Vec2 kProbes[] = {{0, 0}, {-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
    for (const Vec2& probe : kProbes) {
        Vec4 world = back * Vec4(probe, 0, 1);
        Vec4 seen = viewProjection * world;
        if (!(std::abs(seen.w) > 1e-6f)) return true;
        Vec2 moved = (Vec2(seen) / seen.w - probe) * half;
        if (!(glm::length(moved) < kStillPixels)) return true;
    }
    return false;
}

bool MinimapViews::reserve(View& view, int width, int height) {
    if (view.framebuffer && width <= view.capacityWidth && height <= view.capacityHeight) return true;
    release(view);
    view.capacityWidth = std::max(width, view.capacityWidth);
    view.capacityHeight = std::max(height, view.capacityHeight);
    glGenRenderbuffers(1, &view.color);
    glBindRenderbuffer(GL_RENDERBUFFER, view.color);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, view.capacityWidth, view.capacityHeight);
    glGenRenderbuffers(1, &view.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, view.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, view.capacityWidth, view.capacityHeight);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glGenFramebuffers(1, &view.framebuffer);
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_FRAMEBUFFER, view.framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, view.color);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, view.depth);
    bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    if (!complete) {
        release(view);
        view.capacityWidth = view.capacityHeight = 0;
    }
    return complete;
}

void MinimapViews::release(View& view) {
    if (view.framebuffer) glDeleteFramebuffers(1, &view.framebuffer);
    if (view.color) glDeleteRenderbuffers(1, &view.color);
    if (view.depth) glDeleteRenderbuffers(1, &view.depth);
    view.framebuffer = view.color = view.depth = 0;
    view.width = view.height = 0;
}

} // namespace engine
