#include "engine/render/scene_pass.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/graphics_world.h"
#include "engine/graphics/light.h"
#include "engine/graphics/shape.h"
#include "engine/graphics/sky_look.h"
#include "engine/graphics/sprite_renderer.h"
#include "engine/platform/render_settings.h"
#include "engine/render/renderer.h"
#include "engine/render/texture_cache.h"

namespace engine {
namespace {

const char* kLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
layout(location = 6) in vec4 aColor;
layout(location = 7) in float aEmission;
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
out float vEmission;
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    // Rotation times inverse scale: the normal matrix of a rotate-and-scale transform.
    vec3 s2 = vec3(dot(aModel0.xyz, aModel0.xyz), dot(aModel1.xyz, aModel1.xyz), dot(aModel2.xyz, aModel2.xyz));
    vNormal = mat3(model) * (aNormal / max(s2, vec3(1e-8)));
    vWorld = world.xyz;
    vColor = aColor;
    vEmission = aEmission;
    gl_Position = uViewProjection * world;
}
)";

const char* kLitFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
in float vEmission;
uniform vec3 uAmbient;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform int uLightCount;
uniform vec4 uLightPosition[8];  // xyz, range
uniform vec4 uLightDirection[8]; // xyz, cosine of the outer cone (spot)
uniform vec4 uLightColor[8];     // rgb times intensity, cosine of the inner cone (-2 for a point light)
uniform vec3 uEye;
uniform vec3 uFogColor;
uniform vec2 uFog;
layout(location = 0) out vec4 fragColor;
void main() {
    vec3 n = normalize(vNormal);
    vec3 light = uAmbient + uSunColor * max(dot(n, -uSunDirection), 0.0);
    for (int i = 0; i < 8; ++i) {
        if (i >= uLightCount) break;
        vec3 toLight = uLightPosition[i].xyz - vWorld;
        float d = length(toLight);
        vec3 l = toLight / max(d, 1e-4);
        float fade = clamp(1.0 - d / uLightPosition[i].w, 0.0, 1.0);
        float cone = 1.0;
        if (uLightColor[i].w > -1.5) cone = smoothstep(uLightDirection[i].w, uLightColor[i].w, dot(-l, uLightDirection[i].xyz));
        light += uLightColor[i].rgb * fade * fade * cone * max(dot(n, l), 0.0);
    }
    vec3 c = vColor.rgb * mix(light, vec3(1.0), clamp(vEmission, 0.0, 1.0));
    float f = clamp((length(vWorld - uEye) - uFog.x) / max(uFog.y - uFog.x, 1e-3), 0.0, 1.0);
    fragColor = vec4(mix(c, uFogColor, f), 1.0);
}
)";

const char* kSkyVertex = R"(
out vec2 vNdc;
void main() {
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* kSkyFragment = R"(
in vec2 vNdc;
uniform mat4 uInverseViewProjection;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform float uRotation;
uniform float uClouds;
uniform float uStars;
layout(location = 0) out vec4 fragColor;
float hash(vec3 p) { return fract(sin(dot(p, vec3(12.9898, 78.233, 37.719))) * 43758.5453); }
void main() {
    vec4 p = uInverseViewProjection * vec4(vNdc, 1.0, 1.0);
    vec3 d = normalize(p.xyz / p.w);
    float cr = cos(uRotation), sr = sin(uRotation);
    vec3 r = vec3(cr * d.x - sr * d.z, d.y, sr * d.x + cr * d.z);
    float y = d.y;
    vec3 col = y >= 0.0 ? mix(uHorizon, uTop, pow(clamp(y, 0.0, 1.0), 0.6))
                        : mix(uHorizon, uGround, clamp(-y * 8.0, 0.0, 1.0));
    float az = atan(r.z, r.x);
    float bands = sin(az * 5.0 + sin(az * 3.0) * 1.7) * 0.5 + sin(az * 11.0 + y * 9.0) * 0.3 + sin(y * 23.0 + az * 2.0) * 0.2;
    float cloud = smoothstep(0.25, 0.7, bands) * uClouds * smoothstep(0.02, 0.08, y) * (1.0 - smoothstep(0.35, 0.7, y));
    col = mix(col, mix(vec3(1.0), uHorizon, 0.35), cloud * 0.8);
    float star = step(0.9975, hash(floor(r * 150.0))) * uStars * smoothstep(0.05, 0.25, y);
    fragColor = vec4(col + vec3(star), 1.0);
}
)";

const char* kSpriteVertex = R"(
uniform mat4 uViewProjection;
uniform vec3 uCenter;
uniform vec3 uRight;
uniform vec3 uUp;
out vec2 vUv;
void main() {
    vec2 c = vec2(gl_VertexID == 1 || gl_VertexID == 3 ? 1.0 : 0.0, gl_VertexID >= 2 ? 1.0 : 0.0);
    vUv = vec2(c.x, 1.0 - c.y);
    vec3 world = uCenter + uRight * (c.x - 0.5) + uUp * (c.y - 0.5);
    gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

const char* kSpriteFragment = R"(
in vec2 vUv;
uniform sampler2D uTexture;
uniform vec4 uColor;
layout(location = 0) out vec4 fragColor;
void main() {
    vec4 c = texture(uTexture, vUv) * uColor;
    if (c.a < 0.01) discard;
    fragColor = c;
}
)";

Vec3 rgb(const Color& c) { return {c.r, c.g, c.b}; }

void fillInstance(void* out, const Mat4& model, const Color& color, float emission) {
    auto* instance = static_cast<float*>(out);
    std::memcpy(instance, &model[0][0], sizeof(float) * 16);
    instance[16] = color.r;
    instance[17] = color.g;
    instance[18] = color.b;
    instance[19] = color.a;
    instance[20] = emission;
}

} // namespace

ScenePass::~ScenePass() {
    for (auto& m : meshes_) {
        for (InstanceBuffer* b : {&m.statics, &m.dynamics}) {
            if (b->vbo) glDeleteBuffers(1, &b->vbo);
            if (b->vao) glDeleteVertexArrays(1, &b->vao);
        }
        if (m.vertices) glDeleteBuffers(1, &m.vertices);
        if (m.indices) glDeleteBuffers(1, &m.indices);
    }
    if (emptyVao_) glDeleteVertexArrays(1, &emptyVao_);
}

bool ScenePass::init(std::string& error) {
    if (!lit_.build("lit", kLitVertex, kLitFragment, error)) return false;
    if (!sky_.build("sky", kSkyVertex, kSkyFragment, error)) return false;
    if (!sprite_.build("sprite", kSpriteVertex, kSpriteFragment, error)) return false;
    glGenVertexArrays(1, &emptyVao_);
    for (int k = 0; k < kMeshKindCount; ++k) {
        MeshBuffers& m = meshes_[static_cast<size_t>(k)];
        MeshData data = buildMesh(static_cast<MeshKind>(k));
        glGenBuffers(1, &m.vertices);
        glBindBuffer(GL_ARRAY_BUFFER, m.vertices);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                     data.vertices.data(), GL_STATIC_DRAW);
        glGenBuffers(1, &m.indices);
        m.indexCount = static_cast<GLsizei>(data.indices.size());
        makeInstanceBuffer(m, m.statics);
        makeInstanceBuffer(m, m.dynamics);
        glBindVertexArray(m.statics.vao);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.indices);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint16_t)),
                     data.indices.data(), GL_STATIC_DRAW);
        glBindVertexArray(m.dynamics.vao);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.indices);
    }
    glBindVertexArray(0);
    return true;
}

void ScenePass::makeInstanceBuffer(MeshBuffers& mesh, InstanceBuffer& buffer) {
    glGenVertexArrays(1, &buffer.vao);
    glBindVertexArray(buffer.vao);
    glBindBuffer(GL_ARRAY_BUFFER, mesh.vertices);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
    glGenBuffers(1, &buffer.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, buffer.vbo);
    for (GLuint i = 0; i < 4; ++i) {
        glEnableVertexAttribArray(2 + i);
        glVertexAttribPointer(2 + i, 4, GL_FLOAT, GL_FALSE, sizeof(Instance), reinterpret_cast<void*>(sizeof(float) * 4 * i));
        glVertexAttribDivisor(2 + i, 1);
    }
    glEnableVertexAttribArray(6);
    glVertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, sizeof(Instance), reinterpret_cast<void*>(offsetof(Instance, color)));
    glVertexAttribDivisor(6, 1);
    glEnableVertexAttribArray(7);
    glVertexAttribPointer(7, 1, GL_FLOAT, GL_FALSE, sizeof(Instance), reinterpret_cast<void*>(offsetof(Instance, emission)));
    glVertexAttribDivisor(7, 1);
}

void ScenePass::upload(InstanceBuffer& buffer) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer.vbo);
    auto bytes = static_cast<GLsizeiptr>(buffer.data.size() * sizeof(Instance));
    if (buffer.data.size() > buffer.capacity) {
        buffer.capacity = std::max(buffer.data.size(), buffer.capacity * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(buffer.capacity * sizeof(Instance)), nullptr, GL_DYNAMIC_DRAW);
    }
    if (bytes > 0) glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, buffer.data.data());
}

void ScenePass::gatherStatic(const GraphicsWorld& world) {
    for (auto& m : meshes_) m.statics.data.clear();
    for (const Shape* s : world.staticShapes()) {
        auto& list = meshes_[static_cast<size_t>(s->mesh)].statics.data;
        list.emplace_back();
        fillInstance(&list.back(), s->transform().localToWorld(), s->drawColor(), s->drawEmission());
    }
    staticDirty_ = true;
}

// Shared materials change colour at run time (day and night variants): compare and re-upload only
// when one did.
void ScenePass::refreshStaticColors(const GraphicsWorld& world) {
    std::array<size_t, kMeshKindCount> next{};
    for (const Shape* s : world.staticShapes()) {
        auto kind = static_cast<size_t>(s->mesh);
        Instance& instance = meshes_[kind].statics.data[next[kind]++];
        Color c = s->drawColor();
        float e = s->drawEmission();
        if (instance.color[0] != c.r || instance.color[1] != c.g || instance.color[2] != c.b ||
            instance.color[3] != c.a || instance.emission != e) {
            instance.color[0] = c.r;
            instance.color[1] = c.g;
            instance.color[2] = c.b;
            instance.color[3] = c.a;
            instance.emission = e;
            staticDirty_ = true;
        }
    }
}

void ScenePass::gatherDynamic(const GraphicsWorld& world) {
    for (auto& m : meshes_) m.dynamics.data.clear();
    for (const Shape* s : world.dynamicShapes()) {
        auto& list = meshes_[static_cast<size_t>(s->mesh)].dynamics.data;
        list.emplace_back();
        fillInstance(&list.back(), s->transform().localToWorld(), s->drawColor(), s->drawEmission());
    }
    for (auto& m : meshes_) upload(m.dynamics);
}

void ScenePass::gatherLights(Runtime& runtime, const GraphicsWorld& world) {
    auto* settings = runtime.findService<RenderSettings>();
    SkyLook sky = currentSky(runtime);
    skyTop_ = rgb(sky.top);
    skyHorizon_ = rgb(sky.horizon);
    skyGround_ = rgb(sky.ground);
    skyRotation_ = glm::radians(sky.rotationDegrees);
    skyClouds_ = sky.clouds;
    skyStars_ = sky.stars;
    ambient_ = settings ? rgb(settings->ambientLight) : Vec3(0.35f);

    if (const Light* sun = world.sun()) {
        sunDirection_ = glm::normalize(sun->transform().forward());
        sunColor_ = rgb(sun->color) * sun->intensity;
    } else {
        sunColor_ = Vec3(0);
    }
    lightCount_ = 0;
    for (const Light* l : world.lights()) {
        if (l->type == LightType::Directional || lightCount_ >= kMaxLights) continue;
        auto i = static_cast<size_t>(lightCount_++);
        Vec3 position = l->transform().position();
        lightPosition_[i] = Vec4(position, std::max(l->range, 0.01f));
        if (l->type == LightType::Spot) {
            float half = glm::radians(std::clamp(l->spotAngle, 1.0f, 179.0f) * 0.5f);
            lightDirection_[i] = Vec4(glm::normalize(l->transform().forward()), std::cos(half));
            lightColor_[i] = Vec4(rgb(l->color) * l->intensity, std::cos(half * 0.75f));
        } else {
            lightDirection_[i] = Vec4(0, -1, 0, -1);
            lightColor_[i] = Vec4(rgb(l->color) * l->intensity, -2);
        }
    }
}

void ScenePass::prepare(Runtime& runtime, RenderStats& stats) {
    GraphicsWorld& world = GraphicsWorld::of(runtime);
    world_ = &world;
    if (world.id() != staticWorld_ || world.staticVersion() != staticVersion_) {
        gatherStatic(world);
        staticWorld_ = world.id();
        staticVersion_ = world.staticVersion();
    } else {
        refreshStaticColors(world);
    }
    if (staticDirty_) {
        for (auto& m : meshes_) upload(m.statics);
        staticDirty_ = false;
    }
    gatherDynamic(world);
    gatherLights(runtime, world);
    stats.shapes = static_cast<int>(world.staticShapes().size() + world.dynamicShapes().size());
}

void ScenePass::drawSky(const Mat4& view, const Mat4& projection, RenderStats& stats) {
    Mat4 rotationOnly = Mat4(glm::mat3(view));
    Mat4 inverse = glm::inverse(projection * rotationOnly);
    sky_.use();
    glUniformMatrix4fv(sky_.uniform("uInverseViewProjection"), 1, GL_FALSE, &inverse[0][0]);
    glUniform3fv(sky_.uniform("uTop"), 1, &skyTop_[0]);
    glUniform3fv(sky_.uniform("uHorizon"), 1, &skyHorizon_[0]);
    glUniform3fv(sky_.uniform("uGround"), 1, &skyGround_[0]);
    glUniform1f(sky_.uniform("uRotation"), skyRotation_);
    glUniform1f(sky_.uniform("uClouds"), skyClouds_);
    glUniform1f(sky_.uniform("uStars"), skyStars_);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDepthMask(GL_TRUE);
    ++stats.drawCalls;
}

void ScenePass::drawSprites(const GraphicsWorld& world, const Mat4& view, const Mat4& viewProjection, RenderStats& stats) {
    if (world.sprites().empty()) return;
    Vec3 cameraRight(view[0][0], view[1][0], view[2][0]);
    Vec3 cameraUp(view[0][1], view[1][1], view[2][1]);
    sprite_.use();
    glUniformMatrix4fv(sprite_.uniform("uViewProjection"), 1, GL_FALSE, &viewProjection[0][0]);
    glUniform1i(sprite_.uniform("uTexture"), 0);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glBindVertexArray(emptyVao_);
    glActiveTexture(GL_TEXTURE0);
    for (const SpriteRenderer* s : world.sprites()) {
        GLuint texture = textures_.white();
        float aspect = 1;
        if (s->sprite) {
            const Texture& t = textures_.get(s->sprite->path());
            if (t.id) {
                texture = t.id;
                aspect = static_cast<float>(t.width) / static_cast<float>(std::max(t.height, 1));
            }
        }
        const Transform& tr = s->transform();
        Vec3 scale = tr.lossyScale();
        Vec3 right = s->billboard ? cameraRight : tr.right();
        Vec3 up = s->billboard ? cameraUp : tr.up();
        right *= s->size * aspect * scale.x;
        up *= s->size * scale.y;
        Vec3 center = tr.position();
        glUniform3fv(sprite_.uniform("uCenter"), 1, &center[0]);
        glUniform3fv(sprite_.uniform("uRight"), 1, &right[0]);
        glUniform3fv(sprite_.uniform("uUp"), 1, &up[0]);
        glUniform4f(sprite_.uniform("uColor"), s->color.r, s->color.g, s->color.b, s->color.a);
        glBindTexture(GL_TEXTURE_2D, texture);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        ++stats.drawCalls;
    }
    glDisable(GL_BLEND);
}

void ScenePass::drawView(const Camera& camera, int x, int y, int width, int height, bool sky, RenderStats& stats) {
    if (width <= 0 || height <= 0 || !world_) return;
    glViewport(x, y, width, height);
    glScissor(x, y, width, height);
    glEnable(GL_SCISSOR_TEST);
    const Color& bg = camera.backgroundColor;
    glClearColor(bg.r, bg.g, bg.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    Mat4 view = camera.viewMatrix();
    Mat4 projection = camera.projectionMatrix(static_cast<float>(width) / static_cast<float>(height));
    Mat4 viewProjection = projection * view;
    if (sky && camera.clearFlags == CameraClear::Sky) drawSky(view, projection, stats);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW); // the camera's view mirrors X
    lit_.use();
    Vec3 eye = camera.transform().position();
    float farPlane = std::max(camera.farClipPlane, camera.nearClipPlane + 1);
    Vec3 fogColor = camera.clearFlags == CameraClear::Sky ? skyHorizon_ : rgb(bg);
    glUniformMatrix4fv(lit_.uniform("uViewProjection"), 1, GL_FALSE, &viewProjection[0][0]);
    glUniform3fv(lit_.uniform("uAmbient"), 1, &ambient_[0]);
    glUniform3fv(lit_.uniform("uSunDirection"), 1, &sunDirection_[0]);
    glUniform3fv(lit_.uniform("uSunColor"), 1, &sunColor_[0]);
    glUniform1i(lit_.uniform("uLightCount"), lightCount_);
    glUniform4fv(lit_.uniform("uLightPosition"), kMaxLights, &lightPosition_[0][0]);
    glUniform4fv(lit_.uniform("uLightDirection"), kMaxLights, &lightDirection_[0][0]);
    glUniform4fv(lit_.uniform("uLightColor"), kMaxLights, &lightColor_[0][0]);
    glUniform3fv(lit_.uniform("uEye"), 1, &eye[0]);
    glUniform3fv(lit_.uniform("uFogColor"), 1, &fogColor[0]);
    // Orthographic map views have no haze.
    if (camera.orthographic) glUniform2f(lit_.uniform("uFog"), 1e6f, 2e6f);
    else glUniform2f(lit_.uniform("uFog"), farPlane * 0.55f, farPlane);
    for (auto& m : meshes_)
        for (InstanceBuffer* b : {&m.statics, &m.dynamics}) {
            if (b->data.empty()) continue;
            glBindVertexArray(b->vao);
            glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_SHORT, nullptr, static_cast<GLsizei>(b->data.size()));
            ++stats.drawCalls;
        }
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
    drawSprites(*world_, view, viewProjection, stats);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
}

} // namespace engine
