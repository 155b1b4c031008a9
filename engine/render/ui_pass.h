#pragma once

#include <epoxy/gl.h>

#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/gl_program.h"
#include "engine/render/text_cache.h"

namespace engine {

class Runtime;
class GameObject;
class ScenePass;
class TextureCache;
struct Rect;
struct RenderStats;

// The 2D part of a frame: screen-space canvases in sorting order, their images, labels and buttons
// (with group alpha), the minimaps where their UI rectangles are, and the ad overlays on top.
// Quads are batched until the texture changes.
class UiPass {
public:
    UiPass(TextureCache& textures, std::string defaultFont);
    ~UiPass();
    UiPass(const UiPass&) = delete;
    UiPass& operator=(const UiPass&) = delete;

    bool init(std::string& error);
    void draw(Runtime& runtime, ScenePass& scene, int width, int height, RenderStats& stats);

private:
    struct Vertex {
        float x, y, u, v;
        float r, g, b, a;
        float fill[4]; // method (-1 none), amount, origin, clockwise
        float lx, ly;  // position inside the quad, 0..1
    };
    struct Quad {
        Vec2 min, max;
        Vec2 uvMin{0, 0}, uvMax{1, 1};
        Color color;
        Vec4 fill{-1, 1, 0, 1};
    };

    void drawObject(GameObject& object, float groupAlpha);
    void drawAds();
    void quad(GLuint texture, const Quad& q);
    void label(const std::string& text, int pixelSize, const Color& color, const Rect& rect, int alignment,
               bool rich, const std::string& font);
    void flush();

    TextureCache& textures_;
    TextCache text_;
    GlProgram program_;
    GLuint vao_ = 0;
    GLuint vbo_ = 0;
    size_t capacity_ = 0;
    std::vector<Vertex> vertices_;
    GLuint batchTexture_ = 0;

    // This frame.
    Runtime* runtime_ = nullptr;
    ScenePass* scene_ = nullptr;
    RenderStats* stats_ = nullptr;
    Vec2 screen_{0, 0};
    std::vector<GameObject*> canvases_;
};

} // namespace engine
