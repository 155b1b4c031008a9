#pragma once

#include <epoxy/gl.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/graphics/mesh.h"
#include "engine/render/gl_program.h"

namespace engine {

class Runtime;
class Camera;
class GraphicsWorld;
class TextureCache;
struct RenderStats;

// The 3D part of a frame: sky, lit shapes and world sprites. Shapes are drawn instanced, one draw
// call per mesh kind for the static ones and one per mesh kind for the moving ones, so a town of a
// few thousand boxes costs a handful of draw calls. Static shapes are gathered once per change of
// their set; moving ones once per frame into buffers that keep their size between frames.
class ScenePass {
public:
    explicit ScenePass(TextureCache& textures) : textures_(textures) {}
    ~ScenePass();
    ScenePass(const ScenePass&) = delete;
    ScenePass& operator=(const ScenePass&) = delete;

    bool init(std::string& error);
    // Gathers this frame's shapes and lights; once per frame, before any view is drawn.
    void prepare(Runtime& runtime, RenderStats& stats);
    // Draws through `camera` into the pixel rectangle (bottom-left origin), clearing it first.
    void drawView(const Camera& camera, int x, int y, int width, int height, bool sky, RenderStats& stats);

private:
    struct Instance {
        float model[16];
        float color[4];
        float emission;
    };
    struct InstanceBuffer {
        GLuint vao = 0;
        GLuint vbo = 0;
        size_t capacity = 0; // instances
        std::vector<Instance> data;
    };
    struct MeshBuffers {
        GLuint vertices = 0;
        GLuint indices = 0;
        GLsizei indexCount = 0;
        InstanceBuffer statics;
        InstanceBuffer dynamics;
    };
    static constexpr int kMaxLights = 8;

    void makeInstanceBuffer(MeshBuffers& mesh, InstanceBuffer& buffer);
    static void upload(InstanceBuffer& buffer);
    void gatherStatic(const GraphicsWorld& world);
    void refreshStaticColors(const GraphicsWorld& world);
    void gatherDynamic(const GraphicsWorld& world);
    void gatherLights(Runtime& runtime, const GraphicsWorld& world);
    void drawSky(const Mat4& view, const Mat4& projection, RenderStats& stats);
    void drawSprites(const GraphicsWorld& world, const Mat4& view, const Mat4& viewProjection, RenderStats& stats);

    TextureCache& textures_;
    GlProgram lit_;
    GlProgram sky_;
    GlProgram sprite_;
    GLuint emptyVao_ = 0;
    std::array<MeshBuffers, kMeshKindCount> meshes_{};
    uint64_t staticWorld_ = 0;
    uint64_t staticVersion_ = 0;
    bool staticDirty_ = false;
    const GraphicsWorld* world_ = nullptr;

    // This frame's light set-up.
    Vec3 ambient_{0.2f};
    Vec3 sunDirection_{0, -1, 0};
    Vec3 sunColor_{0};
    int lightCount_ = 0;
    std::array<Vec4, kMaxLights> lightPosition_{};
    std::array<Vec4, kMaxLights> lightDirection_{};
    std::array<Vec4, kMaxLights> lightColor_{};
    Vec3 skyTop_{0}, skyHorizon_{0}, skyGround_{0};
    float skyRotation_ = 0, skyClouds_ = 0, skyStars_ = 0;
};

} // namespace engine
