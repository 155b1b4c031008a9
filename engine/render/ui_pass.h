#pragma once

#include <epoxy/gl.h>

#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/gl_program.h"
#include "engine/render/text_cache.h"
#include "engine/platform/ads/ad_network.h"

namespace engine {

class Runtime;
class GameObject;
class Canvas;
class Image;
class Text;
class Minimap;
class RectTransform;
class MinimapViews;
class TextureCache;
struct Rect;
struct RenderStats;

// The 2D part of a frame: screen-space canvases in sorting order, their images, labels and buttons
// (with group alpha), the minimaps where their UI rectangles are, and the ad overlays on top.
// Quads are batched until the texture, the program or blending changes.
class UiPass {
public:
    // Relative font paths are looked up under `assetRoot`.
    UiPass(TextureCache& textures, std::string defaultFont, std::string assetRoot);
    ~UiPass();
    UiPass(const UiPass&) = delete;
    UiPass& operator=(const UiPass&) = delete;

    bool init(std::string& error);
    // Where this frame's banners go on a screen of this size (bottom-left origin); the next draw()
    // draws them there. Asked before the world is drawn, which leaves out what they cover.
    const std::vector<Rect>& placeBanners(Runtime& runtime, Vec2 screen);
    void draw(Runtime& runtime, MinimapViews& minimaps, int width, int height, RenderStats& stats);

private:
    struct Vertex {
        float x, y, u, v;
        float r, g, b, a;
        float fill0[4]; // kind (-1 none), amount, centre x, centre y
        float fill1[4]; // origin or sweep start, span, clockwise, unused
        float lx, ly;   // position inside the quad, 0..1
    };
    struct Quad {
        Vec2 min, max;
        Vec2 uvMin{0, 0}, uvMax{1, 1};
        Color color;
        Vec4 fill0{-1, 1, 0, 0};
        Vec4 fill1{0, 0, 0, 0};
    };

    // Sets the GL state for 2D drawing (again after a minimap view).
    void begin();
    void drawObject(GameObject& object, float groupAlpha);
    void drawImage(const Image& image, Rect rect, float groupAlpha);
    void drawText(const Text& text, const RectTransform& rt, const Rect& rect, float groupAlpha);
    void drawMinimap(const Minimap& map, const RectTransform& rt, const Rect& rect, float groupAlpha);
    void drawAds();
    void adPanel(const Rect& r, const std::string& caption, float shade);
    // One line of the default font centred in `rect`.
    void label(const std::string& text, int pixelSize, const Color& color, const Rect& rect);
    void quad(GLuint texture, const Quad& q);
    void flush();

    TextureCache& textures_;
    std::string defaultFont_;
    TextCache text_;
    GlProgram plain_;
    GlProgram filled_;
    GlProgram solid_;
    // What the quads gathered so far are drawn with.
    struct Batch {
        GLuint texture = 0;
        const GlProgram* program = nullptr;
        bool blend = true;
    };
    Batch batch_;
    GLuint vao_ = 0;
    GLuint vbo_ = 0;
    size_t capacity_ = 0;
    std::vector<Vertex> vertices_;

    // This frame.
    Runtime* runtime_ = nullptr;
    MinimapViews* minimaps_ = nullptr;
    RenderStats* stats_ = nullptr;
    Vec2 screen_{0, 0};
    float canvasScale_ = 1;
    float textScale_ = 1; // the player's text size (RenderSettings)
    std::vector<Canvas*> canvases_;
    std::vector<ads::AdNetwork::BannerPlace> banners_;
    std::vector<Rect> bannerRects_;
    std::string countdownText_;
};

} // namespace engine
