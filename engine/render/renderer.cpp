/*
 * Builds each frame in a fixed order: wait for an older frame, settle the render scale, prepare
 * the scene, place the banners, refresh the minimaps, then draw the main view, the minimaps
 * outside the UI and the UI itself. Banners are placed before the view is drawn because the rows
 * they cover are left out of it. The fence set at the end of draw is what a later draw waits on,
 * and scale_ decides whether the view goes through the offscreen buffer or straight onto the
 * screen.
 */
#include "engine/render/renderer.h"

#include <epoxy/gl.h>
#include <array>
#include <chrono>
#include <cmath>
#include <string_view>

#include "engine/core/console.h"
#include "engine/core/runtime.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/graphics_world.h"
#include "engine/graphics/minimap.h"
#include "engine/platform/render_settings.h"
#include "engine/render/gl_program.h"
#include "engine/render/minimap_views.h"
#include "engine/render/scene_pass.h"
#include "engine/render/texture_cache.h"
#include "engine/render/ui_pass.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace engine {

std::unique_ptr<Renderer> Renderer::create(const RendererOptions& options, std::string& error) {
    // epoxy gives the version as ten times the major number plus the minor, so 33 is 3.3.
    if (epoxy_gl_version() < 33) {
        error = "the OpenGL context is older than 3.3";
        return nullptr;
    }
    std::unique_ptr<Renderer> r(new Renderer());
    // Built in order of need: the scene and UI passes take the textures, and the minimaps take the
    // scene.
    r->textures_ = std::make_unique<TextureCache>(options.assetRoot);
    r->scene_ = std::make_unique<ScenePass>(*r->textures_);
    r->minimaps_ = std::make_unique<MinimapViews>(*r->scene_);
    r->ui_ = std::make_unique<UiPass>(*r->textures_, options.defaultFont, options.assetRoot);
    if (!r->scene_->init(error) || !r->ui_->init(error)) return nullptr;
    // Only after both passes have built their programs; the scene pass lets the compiler go again
    // when it builds lamp programs later.
    GlProgram::releaseCompiler();
    bool software = softwareGl();
    r->scene_->keepScreenBetweenFrames(options.keepScreenOnSoftwareGl && software);
    r->scene_->flushTownEarly(software);
    // With one slot, each frame waits for the one just before it.
    if (software) r->framesInFlight_ = 1;
    r->scale_ = options.renderScale;
    r->followSettings_ = options.followSettings;
    r->frameBudget_ = options.frameBudget;
    // A scale that follows the settings is reported by followSetting instead, once the first frame
    // has read them.
    if (!r->followSettings_ && r->scale_.value() < 1) Console::log("Render scale " + r->scale_.percent());
    return r;
}

// Deleting fences needs the GL context still current. Slots already waited on, or never used, are
// null.
Renderer::~Renderer() {
    for (GLsync fence : frameDone_)
        if (fence) glDeleteSync(fence);
}

bool Renderer::softwareGl() {
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    if (!name) return false;
    std::string_view renderer(name);
    // Matched anywhere in the name, since drivers add details such as versions round it.
    for (std::string_view software : {"llvmpipe", "softpipe", "SwiftShader", "Software Rasterizer"})
        if (renderer.find(software) != std::string_view::npos) return true;
    return false;
}

std::pair<int, int> Renderer::coveredByBanners(const std::vector<Rect>& banners, int y, int rows, Vec2 screen) {
    // Only banners across the whole width at the bottom or top edge: the view stays one rectangle.
    float bottom = 0, top = screen.y;
    for (const Rect& r : banners) {
        if (r.size.x < screen.x) continue;
        if (r.min.y <= 0) bottom = std::max(bottom, r.max().y);
        else if (r.max().y >= screen.y) top = std::min(top, r.min.y);
    }
    // whole rows only, inside the banner
    int hiddenBottom = static_cast<int>(std::floor(bottom)) - y;
    // With y 0 and 720 rows, a top banner starting at 669.5 rounds up to 670 and hides 50 rows;
    // the half-covered row is still drawn.
    int hiddenTop = y + rows - static_cast<int>(std::ceil(top));
    return {std::max(hiddenBottom, 0), std::max(hiddenTop, 0)};
}

void Renderer::forgetScreen() { scene_->forgetScreen(); }

void Renderer::followSetting(Runtime& runtime) {
    auto& settings = runtime.service<RenderSettings>();
    if (followSettings_ && settings.renderScale != followed_) {
        // followed_ starts at -1, so the first frame takes up the setting even if it is 0, which
        // means automatic. That first time is logged only for a scale below 1, so a plain
        // full-resolution start stays quiet.
        bool first = followed_ < 0;
        followed_ = settings.renderScale;
        scale_ = followed_ > 0 ? RenderScale::fixed(followed_) : RenderScale::automatic(frameBudget_);
        if (!first || scale_.value() < 1)
            Console::log("Render scale " + (scale_.isAutomatic() ? std::string("automatic") : scale_.percent()) +
                         " (the graphics setting)");
    }
    settings.renderScaleInUse = scale_.value();
}

void Renderer::timeFrame() {
    double now = std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    // The first frame has no predecessor and gives 0, which is not fed to the scale.
    double took = lastFrame_ < 0 ? 0 : now - lastFrame_;
    lastFrame_ = now;
    float was = scale_.value();
    if (took > 0 && scale_.frameTook(took))
        Console::log("Render scale " + scale_.percent() +
                     (scale_.value() < was ? " (frames took longer than their budget)" : " (the lower scale made frames no faster)"));
}

void Renderer::waitForOlderFrame() {
    // The slots are used in turn: with two, frame 5 finds frame 3's fence in slot 1. draw refills
    // the same slot when it ends, so it must be emptied here first.
    GLsync& fence = frameDone_[frameCount_ % framesInFlight_];
    if (!fence) return;
    // a second at most: a lost fence costs one slow frame, never a hang
    constexpr GLuint64 kPatience = 1'000'000'000; // nanoseconds
    // The flush bit makes sure the fence itself has been sent to the GL, or the wait could run its
    // full length for nothing.
    glClientWaitSync(fence, GL_SYNC_FLUSH_COMMANDS_BIT, kPatience);
    glDeleteSync(fence);
    fence = nullptr;
}

void Renderer::drawScaledView(const Camera& camera, int width, int height, int hiddenBottom, int hiddenTop) {
    float s = scale_.value();
    // At scale 0.6 a 1280×720 window is drawn at 768×432; a tiny window still gets one pixel each
    // way.
    int w = std::max(1, static_cast<int>(std::lround(static_cast<float>(width) * s)));
    int h = std::max(1, static_cast<int>(std::lround(static_cast<float>(height) * s)));
    if (!scaled_.reserve(w, h)) {
        // no framebuffer to spare: the view goes straight onto the screen
        scene_->setKeptTarget(0);
        scene_->drawView(camera, 0, 0, width, height, true, true, stats_, hiddenBottom, hiddenTop);
        return;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, scaled_.framebuffer());
    // The pass carries a kept picture on only in the framebuffer named here, so this has to match
    // the one just bound.
    scene_->setKeptTarget(scaled_.framebuffer());
    // rows under a banner rounded down, so no row that shows is left undrawn
    auto rows = [s](int n) { return static_cast<int>(std::floor(static_cast<float>(n) * s)); };
    scene_->drawView(camera, 0, 0, w, h, true, true, stats_, rows(hiddenBottom), rows(hiddenTop));
    // A blit is clipped by the scissor of the framebuffer it writes to.
    glDisable(GL_SCISSOR_TEST);
    // Only the draw side moves to the screen; reads still come from the offscreen buffer, whose
    // bottom-left w×h part is stretched over the window.
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, w, h, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void Renderer::draw(Runtime& runtime, int width, int height) {
    stats_ = {};
    // A window without area also leaves the fences and the frame clock as they were.
    if (width <= 0 || height <= 0) return;
    waitForOlderFrame();
    // Before timeFrame, so that a newly chosen automatic scale starts its window of frames with
    // this one.
    followSetting(runtime);
    timeFrame();
    // Pointers are hit-tested against the picture as drawn.
    UiSystem::of(runtime).setScreenSize({static_cast<float>(width), static_cast<float>(height)});
    scene_->prepare(runtime, stats_);
    GraphicsWorld& world = GraphicsWorld::of(runtime);
    auto w = static_cast<float>(width), h = static_cast<float>(height);
    const std::vector<Rect>& banners = ui_->placeBanners(runtime, {w, h});
    auto cameraRect = [w, h](const Camera& c) {
        const Vec4& r = c.rect;
        return std::array<int, 4>{static_cast<int>(r.x * w), static_cast<int>(r.y * h), static_cast<int>(r.z * w),
                                  static_cast<int>(r.w * h)};
    };
    // Minimaps inside a canvas take the size of their element; one outside any UI its camera's rect.
    minimaps_->beginFrame();
    for (const Minimap* map : world.minimaps()) {
        const Camera* view = map->camera.get();
        if (!view || !view->isActiveAndEnabled()) continue;
        if (const auto* rt = dynamic_cast<const RectTransform*>(&map->transform())) {
            // Element sizes are rounded to the nearest pixel, while camera rects are cut down to
            // whole pixels by cameraRect.
            Vec2 size = rt->screenRect({w, h}).size;
            minimaps_->refresh(*map, *view, static_cast<int>(std::lround(size.x)), static_cast<int>(std::lround(size.y)), stats_);
        } else {
            auto r = cameraRect(*view);
            minimaps_->refresh(*map, *view, r[2], r[3], stats_);
        }
    }
    Camera* camera = world.mainCamera();
    bool fullView = camera && camera->rect == Vec4(0, 0, 1, 1);
    // A camera filling the window needs no clear here: drawView clears when it must, and a clear
    // here would wipe the depths a kept view builds on.
    if (!fullView) {
        glViewport(0, 0, width, height);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    if (camera) {
        auto r = cameraRect(*camera);
        auto [hiddenBottom, hiddenTop] = coveredByBanners(banners, r[1], r[3], {w, h});
        // A camera with a smaller rect is drawn at full resolution whatever the scale.
        if (fullView && scale_.value() < 1) drawScaledView(*camera, width, height, hiddenBottom, hiddenTop);
        else {
            // a scale back at full resolution keeps no second picture
            if (scale_.value() >= 1) scaled_.release();
            scene_->setKeptTarget(0);
            scene_->drawView(*camera, r[0], r[1], r[2], r[3], true, true, stats_, hiddenBottom, hiddenTop);
        }
    }
    for (const Minimap* map : world.minimaps()) {
        const Camera* view = map->camera.get();
        // Minimaps with a RectTransform are left to the UI pass, which is handed the minimap views
        // below.
        if (!view || !view->isActiveAndEnabled() || dynamic_cast<const RectTransform*>(&map->transform())) continue;
        auto r = cameraRect(*view);
        minimaps_->draw(*map, *view, r[0], r[1], r[2], r[3], stats_);
    }
    ui_->draw(runtime, *minimaps_, width, height, stats_);
    minimaps_->endFrame();
    // Comes after the frame's last drawing, so the fence signals only when all of it is done;
    // counting up here moves the next frame to the next slot.
    frameDone_[frameCount_++ % framesInFlight_] = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
}

} // namespace engine
