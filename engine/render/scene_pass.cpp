#include "engine/render/scene_pass.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <iterator>
#include <numbers>
#include <tuple>
#include <limits>
#include <map>

#include <glm/gtc/packing.hpp>

#include "engine/core/assert.h"
#include "engine/core/console.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/gizmos.h"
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

// Ambient, sun and haze are worked out per vertex: the faces are flat, so they are constant over a
// face anyway, and software GL pays for every instruction per pixel. Street lights light the ground
// per vertex of a grid and other faces per vertex; the headlights are worked out per pixel, so that
// their beam keeps its shape on the road and on a wall.
// One lamp's light on a surface, as a vertex works it out (per pixel, kLitFragment works out the
// same with what is linear over a face done per vertex):
// position (xyz, 1 / range), direction (xyz: minus the beam direction over the cone's ramp width,
// 0 for a point light), colour (rgb times intensity, w: where the cone's ramp starts).
const char* kLampLight = R"(
vec3 lampLight(vec3 world, vec3 n, vec4 position, vec4 direction, vec4 color) {
    vec3 toLight = position.xyz - world;
    float d2 = max(dot(toLight, toLight), 1e-8);
    float inv = inversesqrt(d2);
    float fade = clamp(1.0 - d2 * inv * position.w, 0.0, 1.0);
    float cone = clamp(dot(toLight, direction.xyz) * inv + color.w, 0.0, 1.0);
    return color.rgb * (fade * fade * cone * max(dot(n, toLight) * inv, 0.0));
}
)";

const char* kShadeVertex = R"(
uniform mat4 uViewProjection;
uniform vec3 uAmbient;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform vec3 uEye;
uniform vec2 uFog;
uniform vec3 uFogColor;
out vec3 vLit; // sun, ambient, glow and per-vertex lamps, with the haze already over them
#if VERTEX_LIGHTS > 0
uniform vec4 uVertexLightPosition[VERTEX_LIGHTS];
uniform vec4 uVertexLightDirection[VERTEX_LIGHTS];
uniform vec4 uVertexLightColor[VERTEX_LIGHTS];
#endif
#if LIGHTS > 0
uniform vec4 uLightPosition[LIGHTS];
uniform vec4 uLightDirection[LIGHTS];
uniform vec4 uLightColor[LIGHTS];
// What of lampLight is linear over a face is worked out here and interpolated, exactly: the way to
// the lamp, how square the face is to it and how near the beam's axis (both times the distance),
// and the albedo times the lamp's colour, dimmed by the haze.
out vec3 vToLight[LIGHTS];
out vec2 vAim[LIGHTS];
out vec3 vLamp[LIGHTS];
#endif
void shade(vec3 world, vec3 n, vec4 color, float glow) {
    float emission = clamp(glow, 0.0, 1.0);
    vec3 light = uAmbient + uSunColor * max(dot(n, -uSunDirection), 0.0);
    vLit = color.rgb * mix(light, vec3(1.0), emission);
    vec3 albedo = color.rgb * (1.0 - emission); // what lamps light
#if VERTEX_LIGHTS > 0
    vec3 extra = vec3(0.0);
    for (int i = 0; i < VERTEX_LIGHTS; ++i)
        extra += lampLight(world, n, uVertexLightPosition[i], uVertexLightDirection[i], uVertexLightColor[i]);
    vLit += albedo * extra;
#endif
    float fog = clamp((length(world - uEye) - uFog.x) / max(uFog.y - uFog.x, 1e-3), 0.0, 1.0);
    vLit = mix(vLit, uFogColor, fog);
#if LIGHTS > 0
    for (int i = 0; i < LIGHTS; ++i) {
        vec3 toLight = uLightPosition[i].xyz - world;
        vToLight[i] = toLight;
        vAim[i] = vec2(dot(n, toLight), dot(toLight, uLightDirection[i].xyz));
        vLamp[i] = albedo * (1.0 - fog) * uLightColor[i].rgb;
    }
#endif
    gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

// Moving shapes bring their model matrix, colour and glow per instance; the baked town is already
// in world space and brings its paint per vertex, its model matrix left at the identity (the
// attribute's constant value). One program for both: on software GL each program the driver holds,
// and each of its fragment variants, costs near a megabyte.
const char* kShapeMain = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
layout(location = 6) in vec4 aColor;
layout(location = 7) in float aEmission;
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    // Rotation times inverse scale: the normal matrix of a rotate-and-scale transform.
    vec3 s2 = vec3(dot(aModel0.xyz, aModel0.xyz), dot(aModel1.xyz, aModel1.xyz), dot(aModel2.xyz, aModel2.xyz));
    shade((model * vec4(aPosition, 1.0)).xyz, normalize(mat3(model) * (aNormal / max(s2, vec3(1e-8)))), aColor, aEmission);
}
)";

// LIGHTS is the number of lamp slots compiled in per pixel: software GL pays for a light loop per
// pixel even when it runs no turn, so each count has its own program and unused slots are dark.
// Per pixel is only what lampLight does that is not linear over a face: the distance's fade, and
// the division by the distance.
const char* kLitFragment = R"(
in vec3 vLit;
#if LIGHTS > 0
uniform vec4 uLightPosition[LIGHTS];  // xyz, 1 / range
uniform vec4 uLightColor[LIGHTS];     // rgb times intensity, w: where the cone's ramp starts (1 for a point light)
in vec3 vToLight[LIGHTS];
in vec2 vAim[LIGHTS];
in vec3 vLamp[LIGHTS];
#endif
layout(location = 0) out vec4 fragColor;
void main() {
    vec3 c = vLit;
#if LIGHTS > 0
    for (int i = 0; i < LIGHTS; ++i) {
        float d2 = max(dot(vToLight[i], vToLight[i]), 1e-8);
        float inv = inversesqrt(d2);
        float fade = clamp(1.0 - d2 * inv * uLightPosition[i].w, 0.0, 1.0);
        float cone = clamp(vAim[i].y * inv + uLightColor[i].w, 0.0, 1.0);
        c += vLamp[i] * (fade * fade * cone * max(vAim[i].x * inv, 0.0));
    }
#endif
    fragColor = vec4(c, 1.0);
}
)";

// The sky is a dome of directions round the eye, coloured per vertex (gradient and clouds), drawn
// after the shapes at the far plane so that only uncovered pixels are filled. Stars are points.
const char* kSkyVertex = R"(
layout(location = 0) in vec3 aDirection;
uniform mat4 uViewProjection; // rotation-only view
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform float uRotation;
uniform float uClouds;
uniform float uStars;
uniform float uPointSize;
out vec3 vColor;
void main() {
    vec3 d = aDirection;
    float cr = cos(uRotation), sr = sin(uRotation);
    vec3 r = vec3(cr * d.x - sr * d.z, d.y, sr * d.x + cr * d.z);
    float y = d.y;
    if (uPointSize > 0.0) {
        vColor = vec3(uStars * smoothstep(0.05, 0.25, y));
        gl_PointSize = uPointSize;
    } else {
        vec3 col = y >= 0.0 ? mix(uHorizon, uTop, sqrt(clamp(y, 0.0, 1.0)))
                            : mix(uHorizon, uGround, clamp(-y * 8.0, 0.0, 1.0));
        float az = atan(r.z, r.x);
        float bands = sin(az * 5.0 + sin(az * 3.0) * 1.7) * 0.5 + sin(az * 11.0 + y * 9.0) * 0.3 + sin(y * 23.0 + az * 2.0) * 0.2;
        float cloud = smoothstep(0.25, 0.7, bands) * uClouds * smoothstep(0.02, 0.08, y) * (1.0 - smoothstep(0.35, 0.7, y));
        vColor = mix(col, mix(vec3(1.0), uHorizon, 0.35), cloud * 0.8);
    }
    vec4 p = uViewProjection * vec4(r.x * cr + r.z * sr, r.y, -r.x * sr + r.z * cr, 1.0);
    gl_Position = p.xyww;
}
)";

const char* kSkyFragment = R"(
in vec3 vColor;
layout(location = 0) out vec4 fragColor;
void main() { fragColor = vec4(vColor, 1.0); }
)";

// Elevations of the dome's rings, dense round the horizon where the gradient changes fastest.
// Below the lowest ring the sky is its ground colour alone: the view is cleared to that colour
// instead (or a floor covers it, see floorUnderSky), so the pixels there cost no sky at all. Where
// a floor reaches far enough under the eye, the dome starts at a higher ring below the horizon.
constexpr float kSkyRings[] = {-12, -5, -1.5f, 0, 1.5f, 4, 8, 13, 20, 28, 38, 50, 64, 78, 90};
constexpr int kSkySegments = 96;
constexpr int kStarCount = 400;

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
        if (m.vbo) glDeleteBuffers(1, &m.vbo);
        if (m.vao) glDeleteVertexArrays(1, &m.vao);
        if (m.vertices) glDeleteBuffers(1, &m.vertices);
        if (m.indices) glDeleteBuffers(1, &m.indices);
    }
    if (emptyVao_) glDeleteVertexArrays(1, &emptyVao_);
    for (GLuint b : {skyVbo_, starVbo_})
        if (b) glDeleteBuffers(1, &b);
    for (GLuint a : {skyVao_, starVao_})
        if (a) glDeleteVertexArrays(1, &a);
    if (bakedVbo_) glDeleteBuffers(1, &bakedVbo_);
    if (bakedPaintVbo_) glDeleteBuffers(1, &bakedPaintVbo_);
    if (bakedIbo_) glDeleteBuffers(1, &bakedIbo_);
    if (bakedVao_) glDeleteVertexArrays(1, &bakedVao_);
    for (GLuint b : {gridVbo_, gridPaintVbo_, gridIbo_})
        if (b) glDeleteBuffers(1, &b);
    if (gridVao_) glDeleteVertexArrays(1, &gridVao_);
}

bool ScenePass::buildLit(size_t index, std::string& error) {
    size_t p = index / kVertexLights.size(), v = index % kVertexLights.size();
    std::string counts = "#define VERTEX_LIGHTS " + std::to_string(kVertexLights[v]) + "\n#define LIGHTS " +
                         std::to_string(kPixelLights[p]) + "\n";
    std::string vertex = counts + kLampLight + kShadeVertex + kShapeMain;
    std::string fragment = counts + kLitFragment;
    return lit_[index].build("lit", vertex.c_str(), fragment.c_str(), error);
}

void ScenePass::buildLitUpTo(const LampSplit& all) {
    size_t p = all.program / kVertexLights.size(), v = all.program % kVertexLights.size();
    bool built = false;
    for (size_t a = 0; a <= p; ++a)
        for (size_t b = 0; b <= v; ++b) {
            size_t index = a * kVertexLights.size() + b;
            if (lit_[index].id() || (litFailed_ & (1u << index))) continue;
            built = true;
            std::string error;
            if (buildLit(index, error)) continue;
            litFailed_ |= 1u << index;
            Console::log("Lamps cannot be drawn: " + error);
        }
    if (built) GlProgram::releaseCompiler();
}

bool ScenePass::init(std::string& error) {
    // the unlit program now, the lamps' when a scene first lights lamps that need them
    if (!buildLit(0, error)) return false;
    if (!sky_.build("sky", kSkyVertex, kSkyFragment, error)) return false;
    if (!sprite_.build("sprite", kSpriteVertex, kSpriteFragment, error)) return false;
    glGenVertexArrays(1, &emptyVao_);
    buildSky();
    for (int k = 0; k < kMeshKindCount; ++k) {
        MeshBuffers& m = meshes_[static_cast<size_t>(k)];
        meshData_[static_cast<size_t>(k)] = buildMesh(static_cast<MeshKind>(k));
        coarseMeshData_[static_cast<size_t>(k)] = buildMesh(static_cast<MeshKind>(k), MeshDetail::Coarse);
        distantMeshData_[static_cast<size_t>(k)] = buildMesh(static_cast<MeshKind>(k), MeshDetail::Distant);
        const MeshData& data = meshData_[static_cast<size_t>(k)];
        m.radius = 0;
        for (const MeshVertex& v : data.vertices) m.radius = std::max(m.radius, glm::length(v.position));
        glGenVertexArrays(1, &m.vao);
        glBindVertexArray(m.vao);
        glGenBuffers(1, &m.vertices);
        glBindBuffer(GL_ARRAY_BUFFER, m.vertices);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                     data.vertices.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
        glGenBuffers(1, &m.indices);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.indices);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint16_t)),
                     data.indices.data(), GL_STATIC_DRAW);
        m.indexCount = static_cast<GLsizei>(data.indices.size());
        glGenBuffers(1, &m.vbo);
        glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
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
    glGenVertexArrays(1, &bakedVao_);
    glGenBuffers(1, &bakedVbo_);
    glGenBuffers(1, &bakedPaintVbo_);
    glGenBuffers(1, &bakedIbo_);
    pointBakedLayout(bakedVao_, bakedVbo_, bakedPaintVbo_, bakedIbo_);
    glGenVertexArrays(1, &gridVao_);
    glGenBuffers(1, &gridVbo_);
    glGenBuffers(1, &gridPaintVbo_);
    glGenBuffers(1, &gridIbo_);
    pointBakedLayout(gridVao_, gridVbo_, gridPaintVbo_, gridIbo_);
    return true;
}

// The baked town and the ground grids share one vertex layout.
void ScenePass::pointBakedLayout(GLuint vao, GLuint vertices, GLuint paint, GLuint indices) {
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vertices);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(BakedVertex), reinterpret_cast<void*>(offsetof(BakedVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_INT_2_10_10_10_REV, GL_TRUE, sizeof(BakedVertex), reinterpret_cast<void*>(offsetof(BakedVertex, normal)));
    glBindBuffer(GL_ARRAY_BUFFER, paint);
    glEnableVertexAttribArray(6);
    glVertexAttribPointer(6, 3, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(BakedPaint), reinterpret_cast<void*>(offsetof(BakedPaint, rgbe)));
    glEnableVertexAttribArray(7);
    glVertexAttribPointer(7, 1, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(BakedPaint), reinterpret_cast<void*>(offsetof(BakedPaint, rgbe) + 3));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices);
    glBindVertexArray(0);
}

void ScenePass::buildSky() {
    auto direction = [](float elevation, int segment) {
        float e = glm::radians(elevation);
        float a = 2 * std::numbers::pi_v<float> * static_cast<float>(segment) / kSkySegments;
        return Vec3(std::cos(e) * std::cos(a), std::sin(e), std::cos(e) * std::sin(a));
    };
    std::vector<Vec3> dome;
    for (size_t r = 0; r + 1 < std::size(kSkyRings); ++r)
        for (int s = 0; s < kSkySegments; ++s) {
            Vec3 a = direction(kSkyRings[r], s), b = direction(kSkyRings[r], s + 1);
            Vec3 c = direction(kSkyRings[r + 1], s + 1), d = direction(kSkyRings[r + 1], s);
            dome.insert(dome.end(), {a, b, c, a, c, d});
        }
    // Star directions from a fixed seed: the same sky every run.
    uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    std::vector<Vec3> stars;
    while (stars.size() < static_cast<size_t>(kStarCount)) {
        Vec3 v(next() * 2 - 1, next(), next() * 2 - 1);
        float len = glm::length(v);
        if (len > 0.1f && len <= 1) stars.push_back(v / len);
    }
    skyVertexCount_ = static_cast<GLsizei>(dome.size());
    for (auto [vao, vbo, data] : {std::tuple{&skyVao_, &skyVbo_, &dome}, std::tuple{&starVao_, &starVbo_, &stars}}) {
        glGenVertexArrays(1, vao);
        glBindVertexArray(*vao);
        glGenBuffers(1, vbo);
        glBindBuffer(GL_ARRAY_BUFFER, *vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data->size() * sizeof(Vec3)), data->data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vec3), nullptr);
    }
    glBindVertexArray(0);
}

void ScenePass::add(InstanceList& list, const Mat4& model, const Color& color, float emission, float meshRadius, bool mapOnly) {
    list.mapOnly.push_back(mapOnly ? 1 : 0);
    list.instances.emplace_back();
    fillInstance(&list.instances.back(), model, color, emission);
    float scale = std::max({glm::length(Vec3(model[0])), glm::length(Vec3(model[1])), glm::length(Vec3(model[2]))});
    list.spheres.emplace_back(Vec3(model[3]), meshRadius * scale);
}

// Cells of the ground, so that a view skips the parts of the town it cannot see and a lamp is
// shaded only in the cells it reaches. A shape's vertices stay together (its colour is refreshed as
// one range) while its triangles may be spread over cells: large planes (grass, whole roads) are cut
// into pieces of at most a cell, each in the cell of its centre.
void ScenePass::bakeStatic(const GraphicsWorld& world) {
    bakedVertices_.clear();
    bakedPaint_.clear();
    bakedIndices_.clear();
    cells_.clear();
    floors_.clear();
    occluders_.clear();
    blocks_.clear();
    nearRounds_.clear();
    gridSources_.clear();
    gridChunks_.clear();
    gridVertexCount_ = gridIndexCount_ = 0;
    const auto& shapes = world.staticShapes();
    bakedShapes_.assign(shapes.size(), BakedShape{});
    gatherCovers(shapes);
    // Planes are cut into their pieces once, here, and baked from these cuts below.
    groundRects_.clear();
    planeRects_.assign(shapes.size(), {});
    size_t vertices = 0;
    for (size_t i = 0; i < shapes.size(); ++i) vertices += bakedVertexCount(*shapes[i], planeRects_[i]);
    bakedVertices_.reserve(vertices);
    bakedPaint_.reserve(vertices);
    std::map<std::pair<int, int>, CellTriangles> byCell;
    for (size_t i = 0; i < shapes.size(); ++i) {
        const Shape& shape = *shapes[i];
        BakedShape& record = bakedShapes_[i];
        record.first = bakedVertices_.size();
        record.color = shape.drawColor();
        record.emission = shape.drawEmission();
        Placement place(shape.transform().localToWorld());
        if (shape.mesh == MeshKind::Plane) bakePlane(place, record, i, byCell);
        else bakeSolid(shape, place, i, byCell[cellOf(shape.transform().position())]);
        record.count = bakedVertices_.size() - record.first;
    }
    std::vector<GroundRect>().swap(groundRects_);
    std::vector<std::pair<size_t, size_t>>().swap(planeRects_);
    ENGINE_ASSERT(bakedVertices_.size() == vertices, "the baked town's vertices were counted wrong");
    size_t indices = 0;
    for (const auto& [key, t] : byCell) {
        indices += t.solid.size() + t.coarse.size() + t.distant.size();
        for (const GroundPiece& piece : t.ground) indices += piece.quad.size();
    }
    bakedIndices_.reserve(indices);
    // each cell's lists are let go as they are copied, so the town's indices are held about once
    for (auto& [key, triangles] : byCell) {
        addCell(triangles);
        triangles = {};
    }
    bakedDirty_ = true;
}

bool ScenePass::hasCoarseCuts(MeshKind kind) const {
    return coarseMeshData_[static_cast<size_t>(kind)].indices.size() < meshData_[static_cast<size_t>(kind)].indices.size();
}

size_t ScenePass::bakedVertexCount(const Shape& shape, std::pair<size_t, size_t>& rects) {
    auto kind = static_cast<size_t>(shape.mesh);
    if (shape.mesh == MeshKind::Plane) {
        rects.first = groundRects_.size();
        cutPlane(shape.transform().localToWorld(), groundRects_);
        rects.second = groundRects_.size() - rects.first;
        return rects.second * meshData_[kind].vertices.size();
    }
    if (hasCoarseCuts(shape.mesh)) return coarseMeshData_[kind].vertices.size() + distantMeshData_[kind].vertices.size();
    return meshData_[kind].vertices.size();
}

ScenePass::BakedPaint ScenePass::paintOf(const Color& color, float emission) {
    auto byte = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    return {{byte(color.r), byte(color.g), byte(color.b), byte(emission)}};
}

std::pair<int, int> ScenePass::cellOf(const Vec3& p) {
    return {static_cast<int>(std::floor(p.x / kCellSize)), static_cast<int>(std::floor(p.z / kCellSize))};
}

void ScenePass::emit(const Placement& place, const BakedShape& record, const Vec3& local, const Vec3& normal) {
    Vec3 p = Vec3(place.model * Vec4(local, 1));
    Vec3 n = place.normals * normal;
    float len = glm::length(n);
    n = len > 1e-8f ? n / len : Vec3(0, 1, 0);
    bakedVertices_.push_back({{p.x, p.y, p.z}, glm::packSnorm3x10_1x2(Vec4(n, 0))});
    bakedPaint_.push_back(paintOf(record.color, record.emission));
}

// Big upright planes and boxes, opaque when the town is baked (the baked town is drawn opaque in
// any case), whose footprint hides the ground layer just under them.
void ScenePass::gatherCovers(const std::vector<Shape*>& shapes) {
    covers_.clear();
    for (const Shape* shape : shapes) {
        bool plane = shape->mesh == MeshKind::Plane;
        if ((!plane && shape->mesh != MeshKind::Box) || shape->drawColor().a < 1) continue;
        Mat4 model = shape->transform().localToWorld();
        Vec3 x(model[0]), y(model[1]), z(model[2]);
        float sx = glm::length(x), sy = glm::length(y), sz = glm::length(z);
        float unit = plane ? 5.0f : 0.5f; // half the unit mesh's side
        if (2 * unit * std::min(sx, sz) < kCoverSize) continue;
        bool upright = std::abs(x.y) < 1e-3f * sx && std::abs(z.y) < 1e-3f * sz;
        if (plane) upright = upright && facesUp(model);
        if (!upright) continue;
        Vec3 centre(model[3]);
        float bottom = plane ? centre.y : centre.y - sy * 0.5f, top = plane ? centre.y : centre.y + sy * 0.5f;
        covers_.push_back({centre, x / sx, z / sz, sx * unit, sz * unit, bottom, top});
    }
}

bool ScenePass::facesUp(const Mat4& model) const {
    const Vec3 planeNormal = meshData_[static_cast<size_t>(MeshKind::Plane)].vertices.front().normal;
    return glm::normalize(glm::transpose(glm::inverse(glm::mat3(model))) * planeNormal).y > 0.999f;
}

// The unit plane spans -5..5 in X and Z.
void ScenePass::cutPlane(const Mat4& model, std::vector<GroundRect>& out) {
    float sizeX = glm::length(Vec3(model[0])) * 10, sizeZ = glm::length(Vec3(model[2])) * 10;
    planeCovers_.clear();
    if (sizeX > 0 && sizeZ > 0 && facesUp(model)) {
        Vec3 origin(model[3]), ux = Vec3(model[0]) * (10 / sizeX), uz = Vec3(model[2]) * (10 / sizeZ);
        for (const Cover& c : covers_) {
            if (origin.y < c.bottom - kLayerGap || origin.y >= c.top) continue;
            float ax = std::abs(glm::dot(c.axisX, ux)), az = std::abs(glm::dot(c.axisZ, ux));
            if (std::max(ax, az) < 0.999f) continue; // turned against the plane
            float bx = std::abs(glm::dot(c.axisX, uz)), bz = std::abs(glm::dot(c.axisZ, uz));
            float ex = ax * c.halfX + az * c.halfZ - kCoverOverlap, ez = bx * c.halfX + bz * c.halfZ - kCoverOverlap;
            if (ex <= 0 || ez <= 0) continue;
            // in the plane's mesh coordinates
            float lx = glm::dot(c.centre - origin, ux) / sizeX * 10, lz = glm::dot(c.centre - origin, uz) / sizeZ * 10;
            Vec4 r(lx - ex / sizeX * 10, lx + ex / sizeX * 10, lz - ez / sizeZ * 10, lz + ez / sizeZ * 10);
            if (r.x < 5 && r.y > -5 && r.z < 5 && r.w > -5) planeCovers_.push_back(r);
        }
    }
    int nx = std::max(1, static_cast<int>(std::ceil(sizeX / kCellSize)));
    int nz = std::max(1, static_cast<int>(std::ceil(sizeZ / kCellSize)));
    Vec2 margin(kCoverOverlap / sizeX * 10, kCoverOverlap / sizeZ * 10);
    auto at = [](int k, int n) { return -5 + 10.0f * static_cast<float>(k) / static_cast<float>(n); };
    for (int a = 0; a < nx; ++a)
        for (int b = 0; b < nz; ++b) uncovered({at(a, nx), at(a + 1, nx), at(b, nz), at(b + 1, nz)}, margin, a * nz + b, out);
}

void ScenePass::uncovered(const Vec4& piece, Vec2 margin, int index, std::vector<GroundRect>& out) const {
    const float x0 = piece.x, x1 = piece.y, z0 = piece.z, z1 = piece.w;
    Vec2 centre((x0 + x1) * 0.5f, (z0 + z1) * 0.5f);
    std::vector<float> xs{x0, x1}, zs{z0, z1};
    auto over = [&](const Vec4& c) { return c.x < x1 && c.y > x0 && c.z < z1 && c.w > z0; };
    bool any = false;
    for (const Vec4& c : planeCovers_) {
        if (!over(c)) continue;
        any = true;
        for (float e : {c.x, c.y})
            if (e > x0 && e < x1) xs.push_back(e);
        for (float e : {c.z, c.w})
            if (e > z0 && e < z1) zs.push_back(e);
    }
    if (!any) {
        out.push_back({piece, centre, index});
        return;
    }
    std::sort(xs.begin(), xs.end());
    xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
    std::sort(zs.begin(), zs.end());
    zs.erase(std::unique(zs.begin(), zs.end()), zs.end());
    auto hidden = [&](float x, float z) {
        for (const Vec4& c : planeCovers_)
            if (x > c.x && x < c.y && z > c.z && z < c.w) return true;
        return false;
    };
    auto emit = [&](size_t i0, size_t i1, float from, float to) {
        out.push_back({{std::max(xs[i0] - margin.x, -5.0f), std::min(xs[i1] + margin.x, 5.0f), std::max(from - margin.y, -5.0f),
                        std::min(to + margin.y, 5.0f)},
                       centre,
                       index});
    };
    // Runs of uncovered cells band by band; a run the next band repeats grows into it.
    struct Open {
        size_t i0, i1;
        float from;
    };
    std::vector<Open> open, next;
    for (size_t j = 0; j + 1 < zs.size(); ++j) {
        float zm = (zs[j] + zs[j + 1]) * 0.5f;
        next.clear();
        for (size_t i = 0; i + 1 < xs.size();) {
            if (hidden((xs[i] + xs[i + 1]) * 0.5f, zm)) {
                ++i;
                continue;
            }
            size_t i0 = i;
            while (i + 1 < xs.size() && !hidden((xs[i] + xs[i + 1]) * 0.5f, zm)) ++i;
            auto same = std::find_if(open.begin(), open.end(), [&](const Open& o) { return o.i0 == i0 && o.i1 == i; });
            next.push_back({i0, i, same != open.end() ? same->from : zs[j]});
            if (same != open.end()) same->i1 = SIZE_MAX; // carried on
        }
        for (const Open& o : open)
            if (o.i1 != SIZE_MAX) emit(o.i0, o.i1, o.from, zs[j]);
        open.swap(next);
    }
    for (const Open& o : open) emit(o.i0, o.i1, o.from, zs.back());
}

std::pair<int, int> ScenePass::gridOf(const Mat4& model, const GroundRect& r) {
    // a whole piece's side in metres comes out a hair over a whole number of steps
    constexpr float kSlack = 1e-3f;
    float sizeX = glm::length(Vec3(model[0])), sizeZ = glm::length(Vec3(model[2]));
    return {std::max(1, static_cast<int>(std::ceil((r.rect.y - r.rect.x) * sizeX / kGroundStep - kSlack))),
            std::max(1, static_cast<int>(std::ceil((r.rect.w - r.rect.z) * sizeZ / kGroundStep - kSlack)))};
}

// Each piece keeps the mesh's corner order, and has a grid beside it for when lamps reach it. An
// upward plane is also a floor that may hide the sky, and what of it lies under a cover is left out:
// software GL pays for every pixel of a layer the depth test then throws away.
void ScenePass::bakePlane(const Placement& place, const BakedShape& record, size_t shapeIndex,
                          std::map<std::pair<int, int>, CellTriangles>& byCell) {
    const Mat4& model = place.model;
    const MeshData& planeMesh = meshData_[static_cast<size_t>(MeshKind::Plane)];
    float sizeX = glm::length(Vec3(model[0])) * 10, sizeZ = glm::length(Vec3(model[2])) * 10;
    if (sizeX > 0 && sizeZ > 0 && facesUp(model))
        floors_.push_back({Vec3(model[3]), Vec3(model[0]) * (10 / sizeX), Vec3(model[2]) * (10 / sizeZ), sizeX / 2, sizeZ / 2,
                           shapeIndex});
    GroundPiece* piece = nullptr;
    int pieceIndex = -1;
    const auto [first, count] = planeRects_[shapeIndex];
    for (size_t k = first; k < first + count; ++k) {
        const GroundRect& r = groundRects_[k];
        if (r.piece != pieceIndex) {
            pieceIndex = r.piece;
            Vec3 centre(model * Vec4(r.pieceCentre.x, 0, r.pieceCentre.y, 1));
            piece = &byCell[cellOf(centre)].ground.emplace_back();
            piece->height = centre.y;
        }
        auto [x0, x1, z0, z1] = std::array{r.rect.x, r.rect.y, r.rect.z, r.rect.w};
        auto base = static_cast<uint32_t>(bakedVertices_.size());
        for (const MeshVertex& v : planeMesh.vertices)
            emit(place, record, {v.position.x < 0 ? x0 : x1, v.position.y, v.position.z < 0 ? z0 : z1}, v.normal);
        for (uint16_t index : planeMesh.indices) piece->quad.push_back(base + index);
        auto [gx, gz] = gridOf(model, r);
        piece->grids.push_back({shapeIndex, r.rect, gx, gz});
    }
}

// The grid's vertices go through the bake's own (empty once it is uploaded), and its quads wind as
// the plane mesh's own quad: corners (x0,z0) (x0,z1) (x1,z1) (x1,z0).
void ScenePass::makeGrid(const Cell& cell) {
    cell.gridMade = true;
    const Vec3 planeNormal = meshData_[static_cast<size_t>(MeshKind::Plane)].vertices.front().normal;
    const auto& shapes = world_->staticShapes();
    bakedVertices_.clear();
    bakedPaint_.clear();
    gridIndices_.clear();
    for (size_t g = cell.gridSources.first; g < cell.gridSources.first + cell.gridSources.count; ++g) {
        const GridSource& source = gridSources_[g];
        const BakedShape& record = bakedShapes_[source.shape];
        Placement place(shapes[source.shape]->transform().localToWorld());
        auto [x0, x1, z0, z1] = std::array{source.rect.x, source.rect.y, source.rect.z, source.rect.w};
        int gx = source.gx, gz = source.gz;
        auto first = bakedVertices_.size();
        auto base = static_cast<uint32_t>(gridVertexCount_ + first);
        for (int u = 0; u <= gx; ++u)
            for (int w = 0; w <= gz; ++w)
                emit(place, record,
                     {x0 + (x1 - x0) * static_cast<float>(u) / static_cast<float>(gx), 0,
                      z0 + (z1 - z0) * static_cast<float>(w) / static_cast<float>(gz)},
                     planeNormal);
        gridChunks_.push_back({source.shape, gridVertexCount_ + first, bakedVertices_.size() - first});
        auto corner = [&](int u, int w) { return base + static_cast<uint32_t>(u * (gz + 1) + w); };
        for (int u = 0; u < gx; ++u)
            for (int w = 0; w < gz; ++w)
                gridIndices_.insert(gridIndices_.end(), {corner(u, w), corner(u, w + 1), corner(u + 1, w + 1), corner(u, w),
                                                        corner(u + 1, w + 1), corner(u + 1, w)});
    }
    // Buffers grow to twice what they hold, the part in use copied over inside GL.
    auto append = [](GLuint& buffer, size_t& capacity, size_t used, size_t added, size_t unit, const void* data) {
        if (used + added > capacity) {
            size_t grown = std::max(used + added, capacity * 2);
            GLuint bigger = 0;
            glGenBuffers(1, &bigger);
            glBindBuffer(GL_COPY_WRITE_BUFFER, bigger);
            glBufferData(GL_COPY_WRITE_BUFFER, static_cast<GLsizeiptr>(grown * unit), nullptr, GL_DYNAMIC_DRAW);
            if (used > 0) {
                glBindBuffer(GL_COPY_READ_BUFFER, buffer);
                glCopyBufferSubData(GL_COPY_READ_BUFFER, GL_COPY_WRITE_BUFFER, 0, 0, static_cast<GLsizeiptr>(used * unit));
            }
            glDeleteBuffers(1, &buffer);
            buffer = bigger;
            capacity = grown;
        }
        glBindBuffer(GL_COPY_WRITE_BUFFER, buffer);
        glBufferSubData(GL_COPY_WRITE_BUFFER, static_cast<GLintptr>(used * unit), static_cast<GLsizeiptr>(added * unit), data);
    };
    GLuint vbo = gridVbo_, paint = gridPaintVbo_, ibo = gridIbo_;
    size_t paintCapacity = gridVertexCapacity_; // the paint grows with the vertices, to the same size
    append(gridVbo_, gridVertexCapacity_, gridVertexCount_, bakedVertices_.size(), sizeof(BakedVertex), bakedVertices_.data());
    append(gridPaintVbo_, paintCapacity, gridVertexCount_, bakedPaint_.size(), sizeof(BakedPaint), bakedPaint_.data());
    append(gridIbo_, gridIndexCapacity_, gridIndexCount_, gridIndices_.size(), sizeof(uint32_t), gridIndices_.data());
    if (vbo != gridVbo_ || paint != gridPaintVbo_ || ibo != gridIbo_) pointBakedLayout(gridVao_, gridVbo_, gridPaintVbo_, gridIbo_);
    cell.grid.first = static_cast<GLint>(gridIndexCount_);
    cell.grid.count = static_cast<GLsizei>(gridIndices_.size());
    gridVertexCount_ += bakedVertices_.size();
    gridIndexCount_ += gridIndices_.size();
    bakedVertices_.clear();
    bakedPaint_.clear();
}

// Round shapes also get their coarse cut for far views; boxes serve both as they are, and big ones
// hide what is behind them.
void ScenePass::bakeSolid(const Shape& shape, const Placement& place, size_t shapeIndex, CellTriangles& cell) {
    const Mat4& model = place.model;
    const BakedShape& record = bakedShapes_[shapeIndex];
    const MeshData& mesh = meshData_[static_cast<size_t>(shape.mesh)];
    Block block;
    block.solid.first = static_cast<GLint>(cell.solid.size());
    block.coarse.first = static_cast<GLint>(cell.coarse.size());
    block.distant.first = static_cast<GLint>(cell.distant.size());
    block.lo = Vec3(std::numeric_limits<float>::max());
    block.hi = -block.lo;
    for (const MeshVertex& v : mesh.vertices) {
        Vec3 p(model * Vec4(v.position, 1));
        block.lo = glm::min(block.lo, p);
        block.hi = glm::max(block.hi, p);
    }
    auto bake = [&](const MeshData& cut, std::vector<uint32_t>& indices) {
        auto base = static_cast<uint32_t>(bakedVertices_.size());
        for (const MeshVertex& v : cut.vertices) emit(place, record, v.position, v.normal);
        for (uint16_t index : cut.indices) indices.push_back(base + index);
    };
    if (hasCoarseCuts(shape.mesh)) {
        block.nearRound = static_cast<int>(nearRounds_.size());
        nearRounds_.push_back({model, shapeIndex, shape.mesh});
        bake(coarseMeshData_[static_cast<size_t>(shape.mesh)], cell.coarse);
        bake(distantMeshData_[static_cast<size_t>(shape.mesh)], cell.distant);
    } else {
        bake(mesh, cell.solid);
        auto own = cell.solid.end() - static_cast<std::ptrdiff_t>(mesh.indices.size());
        cell.coarse.insert(cell.coarse.end(), own, cell.solid.end());
        // Small boxes (windows, signs, benches) are lost in the haze of the distance.
        std::array<float, 3> size{glm::length(Vec3(model[0])), glm::length(Vec3(model[1])), glm::length(Vec3(model[2]))};
        std::sort(size.begin(), size.end());
        if (size[1] >= kDistantDetailSize) cell.distant.insert(cell.distant.end(), own, cell.solid.end());
    }
    if (shape.mesh == MeshKind::Box && glm::length(Vec3(model[0])) >= kOccluderSize &&
        glm::length(Vec3(model[1])) >= kOccluderSize && glm::length(Vec3(model[2])) >= kOccluderSize) {
        auto& corners = cell.occluders.emplace_back();
        for (int k = 0; k < 8; ++k)
            corners[static_cast<size_t>(k)] = Vec3(model * Vec4(k & 1 ? 0.5f : -0.5f, k & 2 ? 0.5f : -0.5f, k & 4 ? 0.5f : -0.5f, 1));
    }
    block.solid.count = static_cast<GLsizei>(cell.solid.size()) - block.solid.first;
    block.coarse.count = static_cast<GLsizei>(cell.coarse.size()) - block.coarse.first;
    block.distant.count = static_cast<GLsizei>(cell.distant.size()) - block.distant.first;
    cell.blocks.push_back(block);
}

// The ground is layers of planes (grass, roads, markings on them): a cell draws its pieces from the
// highest down, so that the layers below fail the depth test instead of being shaded twice.
void ScenePass::addCell(CellTriangles& triangles) {
    Cell cell;
    Vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
    auto append = [&](const std::vector<uint32_t>& indices, Range& range) {
        range.first = static_cast<GLint>(bakedIndices_.size());
        range.count = static_cast<GLsizei>(indices.size());
        for (uint32_t index : indices) {
            const float* p = bakedVertices_[index].position;
            lo = glm::min(lo, Vec3(p[0], p[1], p[2]));
            hi = glm::max(hi, Vec3(p[0], p[1], p[2]));
        }
        bakedIndices_.insert(bakedIndices_.end(), indices.begin(), indices.end());
    };
    append(triangles.solid, cell.solid);
    append(triangles.coarse, cell.coarse);
    append(triangles.distant, cell.distant);
    std::stable_sort(triangles.ground.begin(), triangles.ground.end(),
                     [](const GroundPiece& a, const GroundPiece& b) { return a.height > b.height; });
    std::vector<uint32_t> quads;
    cell.gridSources.first = gridSources_.size();
    for (const GroundPiece& piece : triangles.ground) {
        quads.insert(quads.end(), piece.quad.begin(), piece.quad.end());
        gridSources_.insert(gridSources_.end(), piece.grids.begin(), piece.grids.end());
    }
    cell.gridSources.count = gridSources_.size() - cell.gridSources.first;
    append(quads, cell.ground);
    // a cell of round shapes alone has no solid triangles, only coarse ones
    if (cell.solid.count + cell.coarse.count + cell.ground.count == 0) return;
    cell.sphere = Vec4((lo + hi) * 0.5f, glm::length(hi - lo) * 0.5f);
    cell.lo = lo;
    cell.hi = hi;
    cell.occluders.first = occluders_.size();
    cell.occluders.count = triangles.occluders.size();
    occluders_.insert(occluders_.end(), triangles.occluders.begin(), triangles.occluders.end());
    cell.blocks.first = blocks_.size();
    cell.blocks.count = triangles.blocks.size();
    for (Block b : triangles.blocks) {
        b.solid.first += cell.solid.first;
        b.coarse.first += cell.coarse.first;
        b.distant.first += cell.distant.first;
        blocks_.push_back(b);
    }
    cells_.push_back(cell);
}

// Shared materials change colour at run time (day and night variants, fades).
void ScenePass::refreshStaticColors(const GraphicsWorld& world) {
    const auto& shapes = world.staticShapes();
    for (size_t i = 0; i < shapes.size(); ++i) {
        BakedShape& record = bakedShapes_[i];
        Color c = shapes[i]->drawColor();
        float e = shapes[i]->drawEmission();
        if (c == record.color && e == record.emission) continue;
        record.color = c;
        record.emission = e;
        if (record.count == 0) continue;
        repaint_.assign(record.count, paintOf(c, e));
        glBindBuffer(GL_ARRAY_BUFFER, bakedPaintVbo_);
        glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(record.first * sizeof(BakedPaint)),
                        static_cast<GLsizeiptr>(record.count * sizeof(BakedPaint)), repaint_.data());
        for (const GridChunk& chunk : gridChunks_) {
            if (chunk.shape != i) continue;
            repaint_.assign(chunk.count, paintOf(c, e));
            glBindBuffer(GL_ARRAY_BUFFER, gridPaintVbo_);
            glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(chunk.first * sizeof(BakedPaint)),
                            static_cast<GLsizeiptr>(chunk.count * sizeof(BakedPaint)), repaint_.data());
        }
    }
}

void ScenePass::gatherDynamic(const GraphicsWorld& world, const Gizmos* gizmos) {
    for (auto& m : meshes_) m.dynamics.clear();
    for (const Shape* s : world.dynamicShapes()) {
        MeshBuffers& m = meshes_[static_cast<size_t>(s->mesh)];
        add(m.dynamics, s->transform().localToWorld(), s->drawColor(), s->drawEmission(), m.radius, s->mapOnly);
    }
    if (!gizmos || !gizmos->visible()) return;
    // The debug view's markers, lit as if they glowed so they read at night too.
    gizmoSpheres_.clear();
    gizmos->spheres(gizmoSpheres_);
    MeshBuffers& sphere = meshes_[static_cast<size_t>(MeshKind::Sphere)];
    for (const Gizmos::Sphere& g : gizmoSpheres_) {
        const float scale = sphere.radius > 0 ? g.radius / sphere.radius : g.radius;
        add(sphere.dynamics, glm::scale(glm::translate(Mat4(1), g.center), Vec3(scale)), g.color, 1, sphere.radius);
    }
}

void ScenePass::gatherLights(Runtime& runtime, const GraphicsWorld& world) {
    auto* settings = runtime.findService<RenderSettings>();
    SkyLook sky = currentSky(runtime);
    skyTop_ = rgb(sky.top);
    skyHorizon_ = rgb(sky.horizon);
    skyGround_ = rgb(sky.ground);
    skyRotation_ = glm::radians(std::fmod(sky.rotationDegrees, 360.0f));
    skyClouds_ = sky.clouds;
    skyStars_ = sky.stars;
    ambient_ = settings ? rgb(settings->ambientLight) : Vec3(0.35f);
    mapLight_ = settings ? rgb(settings->mapLight) : Vec3(0);
    drawDistance_ = settings ? std::clamp(settings->drawDistance, 0.1f, 1.0f) : 1.0f;
    haze_ = !settings || settings->haze;

    if (const Light* sun = world.sun()) {
        sunDirection_ = glm::normalize(sun->transform().forward());
        sunColor_ = rgb(sun->color) * sun->intensity;
    } else {
        sunColor_ = Vec3(0);
    }
    lightCount_ = 0;
    lightPosition_.fill(kNoLightPosition);
    lightDirection_.fill(kNoLightDirection);
    lightColor_.fill(kNoLightColor);
    // Only a few lamps are shaded: spot lights (the bus's headlights) first, then the point lights
    // nearest the main camera.
    lamps_.clear();
    Vec3 eye = mainEye_;
    for (const Light* l : world.lights()) {
        if (l->type == LightType::Directional || l->intensity <= 0) continue;
        float d = glm::length(l->transform().position() - eye) - std::max(l->range, 0.0f);
        lamps_.emplace_back(l->type == LightType::Spot ? -1e9f + d : d, l);
    }
    std::sort(lamps_.begin(), lamps_.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    int most = settings ? std::clamp(settings->lamps, 0, kMaxLights) : kMaxLights;
    for (const auto& [key, l] : lamps_) {
        if (lightCount_ >= most) break;
        auto i = static_cast<size_t>(lightCount_++);
        Vec3 position = l->transform().position();
        float range = std::max(l->range, 0.01f);
        lightPosition_[i] = Vec4(position, 1.0f / range);
        lightReach_[i] = Vec4(position, range);
        lightIsSpot_[i] = l->type == LightType::Spot;
        if (l->type == LightType::Spot) {
            // The cone ramps linearly from its outer edge to its inner one; direction and ramp are
            // folded into one vector so that a pixel pays a dot product and a multiply-add for it.
            float half = glm::radians(std::clamp(l->spotAngle, 1.0f, 179.0f) * 0.5f);
            float outer = std::cos(half), inner = std::cos(half * 0.4f);
            float ramp = 1.0f / std::max(inner - outer, 1e-4f);
            Vec3 forward = glm::normalize(l->transform().forward());
            lightDirection_[i] = Vec4(-forward * ramp, 0);
            lightColor_[i] = Vec4(rgb(l->color) * l->intensity, -outer * ramp);
            // A sphere round the lit cone: from the lamp to the far rim of the beam, when that is
            // smaller than the lamp's whole range.
            float t = range * 0.5f;
            float rim = std::sqrt(range * range + t * t - 2 * range * t * outer);
            float radius = std::max(t, rim);
            if (radius < range) lightReach_[i] = Vec4(position + forward * t, radius);
            lightCone_[i] = {position, forward, outer, std::sqrt(std::max(1 - outer * outer, 0.0f)), 0};
            // A pair of headlights side by side, alike in beam, lights the road as one lamp between
            // them with both their colours: half the work per pixel.
            for (size_t j = 0; j < i; ++j) {
                if (!lightIsSpot_[j] || lightPosition_[j].w != lightPosition_[i].w || lightColor_[j].w != lightColor_[i].w ||
                    glm::length(Vec3(lightDirection_[j] - lightDirection_[i])) > 1e-3f * ramp ||
                    glm::length(Vec3(lightPosition_[j]) - position) > kHeadlightPair)
                    continue;
                Vec3 shift = (position - Vec3(lightPosition_[j])) * 0.5f;
                lightPosition_[j] += Vec4(shift, 0);
                lightColor_[j] += Vec4(Vec3(lightColor_[i]), 0);
                lightReach_[j] += Vec4(shift, glm::length(shift));
                lightCone_[j].apex += shift;
                lightCone_[j].slack += glm::length(shift);
                --lightCount_;
                break;
            }
        } else {
            lightDirection_[i] = kNoLightDirection;
            lightColor_[i] = Vec4(rgb(l->color) * l->intensity, 1);
        }
    }
}

void ScenePass::prepare(Runtime& runtime, RenderStats& stats) {
    GraphicsWorld& world = GraphicsWorld::of(runtime);
    world_ = &world;
    if (const Camera* main = world.mainCamera()) mainEye_ = main->transform().position();
    gatherLights(runtime, world);
    // a view or a cell draws with some of these lamps at most, so with one of these programs
    buildLitUpTo(split((1u << lightCount_) - 1, false));
    if (world.id() != staticWorld_ || world.staticVersion() != staticVersion_) {
        bakeStatic(world);
        staticWorld_ = world.id();
        staticVersion_ = world.staticVersion();
    } else {
        refreshStaticColors(world);
    }
    if (bakedDirty_) {
        // The driver has its own copy of each buffer once it is handed over: each is let go at
        // once, so the town's triangles are never held twice over.
        glBindBuffer(GL_ARRAY_BUFFER, bakedVbo_);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bakedVertices_.size() * sizeof(BakedVertex)),
                     bakedVertices_.data(), GL_STATIC_DRAW);
        std::vector<BakedVertex>().swap(bakedVertices_);
        glBindBuffer(GL_ARRAY_BUFFER, bakedPaintVbo_);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bakedPaint_.size() * sizeof(BakedPaint)), bakedPaint_.data(),
                     GL_DYNAMIC_DRAW);
        std::vector<BakedPaint>().swap(bakedPaint_);
        glBindVertexArray(bakedVao_);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(bakedIndices_.size() * sizeof(uint32_t)),
                     bakedIndices_.data(), GL_STATIC_DRAW);
        glBindVertexArray(0);
        std::vector<uint32_t>().swap(bakedIndices_);
        bakedDirty_ = false;
    }
    gatherDynamic(world, runtime.findService<Gizmos>());
    stats.shapes = static_cast<int>(world.staticShapes().size() + world.dynamicShapes().size());
}

void ScenePass::cull(const MeshBuffers& mesh, bool mapView, const Vec4 (&planes)[6], const Vec3& eye, const Vec3& forward, float farPlane) {
    candidates_.clear();
    std::array<int, kDepthBuckets> counts{};
    const InstanceList& list = mesh.dynamics;
    for (size_t i = 0; i < list.spheres.size(); ++i) {
            if (list.mapOnly[i] && !mapView) continue;
            const Vec4& s = list.spheres[i];
            Vec3 centre(s);
            bool inside = true;
            for (const Vec4& p : planes)
                if (glm::dot(Vec3(p), centre) + p.w < -s.w) {
                    inside = false;
                    break;
                }
            if (!inside) continue;
            float depth = glm::dot(centre - eye, forward) - s.w;
            int bucket = std::clamp(static_cast<int>(depth / farPlane * kDepthBuckets), 0, kDepthBuckets - 1);
            ++counts[static_cast<size_t>(bucket)];
            candidates_.emplace_back(&list.instances[i], bucket);
        }
    bucketStart_[0] = 0;
    for (int b = 0; b < kDepthBuckets; ++b) bucketStart_[static_cast<size_t>(b + 1)] = bucketStart_[static_cast<size_t>(b)] + counts[static_cast<size_t>(b)];
    visible_.resize(candidates_.size());
    for (const auto& [instance, bucket] : candidates_) visible_[static_cast<size_t>(bucketStart_[static_cast<size_t>(bucket)]++)] = *instance;
}

bool ScenePass::reaches(size_t i, const Vec4& sphere) const {
    const Vec4& r = lightReach_[i];
    if (glm::length(Vec3(r) - Vec3(sphere)) >= r.w + sphere.w) return false;
    return !lightIsSpot_[i] || lightCone_[i].mayReach(sphere);
}

ScenePass::LampSplit ScenePass::split(uint32_t mask, bool allPerVertex) const {
    LampSplit out;
    for (int i = 0; i < lightCount_; ++i) {
        if (!(mask & (1u << i))) continue;
        if (!allPerVertex && lightIsSpot_[static_cast<size_t>(i)] && out.pixels < kPixelLights.back()) {
            out.pixel[static_cast<size_t>(out.pixels++)] = i;
        } else {
            out.vertex[static_cast<size_t>(out.vertices++)] = i;
            out.key |= 1u << (i + 16);
        }
    }
    for (int k = 0; k < out.pixels; ++k) out.key |= 1u << out.pixel[static_cast<size_t>(k)];
    size_t p = out.pixels > 0 ? 1 : 0, v = out.vertices > 0 ? 1 : 0;
    out.program = p * kVertexLights.size() + v;
    return out;
}

void ScenePass::uploadLamps(const GlProgram& program, const LampSplit& lamps) const {
    auto upload = [&](const char* position, const char* direction, const char* color, const std::array<int, kMaxLights>& from,
                      int count, int slots) {
        if (slots == 0) return;
        std::array<Vec4, kMaxLights> p, d, c;
        p.fill(kNoLightPosition);
        d.fill(kNoLightDirection);
        c.fill(kNoLightColor);
        for (int k = 0; k < count; ++k) {
            auto i = static_cast<size_t>(from[static_cast<size_t>(k)]);
            p[static_cast<size_t>(k)] = lightPosition_[i];
            d[static_cast<size_t>(k)] = lightDirection_[i];
            c[static_cast<size_t>(k)] = lightColor_[i];
        }
        glUniform4fv(program.uniform(position), slots, &p[0][0]);
        glUniform4fv(program.uniform(direction), slots, &d[0][0]);
        glUniform4fv(program.uniform(color), slots, &c[0][0]);
    };
    size_t p = lamps.program / kVertexLights.size(), v = lamps.program % kVertexLights.size();
    upload("uLightPosition", "uLightDirection", "uLightColor", lamps.pixel, lamps.pixels, kPixelLights[p]);
    upload("uVertexLightPosition", "uVertexLightDirection", "uVertexLightColor", lamps.vertex, lamps.vertices, kVertexLights[v]);
}

void ScenePass::drawStatic(const Vec4 (&planes)[6], const Mat4& viewProjection, const Vec3& eye, const Vec3& forward, bool closeUp,
                           RenderStats& stats) {
    visibleCells_.clear();
    nearShown_.clear();
    for (const Cell& cell : cells_) {
        Vec3 centre(cell.sphere);
        bool inside = true;
        for (const Vec4& p : planes)
            if (glm::dot(Vec3(p), centre) + p.w < -cell.sphere.w) {
                inside = false;
                break;
            }
        if (inside) visibleCells_.emplace_back(glm::dot(centre - eye, forward) - cell.sphere.w, &cell);
    }
    if (visibleCells_.empty()) return;
    std::sort(visibleCells_.begin(), visibleCells_.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    if (closeUp) {
        // The buildings near the eye hide most of the town beyond them, and of the cells that
        // show, their shapes behind them.
        occlusion_.begin(viewProjection);
        for (const auto& [depth, cell] : visibleCells_) {
            if (glm::length(Vec3(cell->sphere) - eye) - cell->sphere.w > kOccluderDistance) continue;
            for (size_t i = cell->occluders.first; i < cell->occluders.first + cell->occluders.count; ++i) occlusion_.addBox(occluders_[i]);
        }
        std::erase_if(visibleCells_, [this](const auto& entry) { return occlusion_.hidden(entry.second->lo, entry.second->hi); });
    }
    // Only the lamps that reach a cell are shaded in it: most of a town is beyond them. Within a
    // lit cell, a block out of a lamp's reach (beside or behind the headlights' cone) is left out
    // of that lamp's shading too.
    lampSets_.resize(visibleCells_.size());
    blockLamps_.resize(blocks_.size());
    auto lampsOf = [this](const Vec4& sphere, uint32_t among) {
        uint32_t mask = 0;
        for (int i = 0; i < viewLights_; ++i)
            if ((among & (1u << i)) && reaches(static_cast<size_t>(i), sphere)) mask |= 1u << i;
        return mask;
    };
    for (size_t c = 0; c < visibleCells_.size(); ++c) {
        const Cell& cell = *visibleCells_[c].second;
        uint32_t mask = lampsOf(cell.sphere, ~0u);
        lampSets_[c] = split(mask, false);
        if (lampSets_[c].vertices > 0 && !cell.gridMade) makeGrid(cell);
        if (!closeUp) continue; // a map draws its cells whole
        for (size_t b = cell.blocks.first; b < cell.blocks.first + cell.blocks.count; ++b) {
            blockLamps_[b] = c;
            if (mask == 0) continue;
            const Block& block = blocks_[b];
            uint32_t own = lampsOf(Vec4((block.lo + block.hi) * 0.5f, glm::length(block.hi - block.lo) * 0.5f), mask);
            if (own == mask) continue;
            blockLamps_[b] = lampSets_.size();
            lampSets_.push_back(split(own, false));
        }
    }
    // The baked town is in world space: the model matrix its arrays leave out is the identity.
    auto bindTown = [this] {
        glBindVertexArray(bakedVao_);
        const Mat4 identity(1.0f);
        for (GLuint column = 0; column < 4; ++column) glVertexAttrib4fv(2 + column, &identity[static_cast<int>(column)][0]);
    };
    bindTown();
    // Draws in a row that use the same program and lamps go out in one multi-draw call.
    const GlProgram* current = nullptr;
    uint32_t currentLamps = UINT32_MAX;
    auto flush = [&] {
        if (runCounts_.empty()) return;
        for (GLsizei count : runCounts_) stats.triangles += count / 3;
        glMultiDrawElements(GL_TRIANGLES, runCounts_.data(), GL_UNSIGNED_INT, runOffsets_.data(),
                            static_cast<GLsizei>(runCounts_.size()));
        ++stats.drawCalls;
        runCounts_.clear();
        runOffsets_.clear();
        runEnd_ = -1;
    };
    auto draw = [&](const LampSplit& lamps, const Range& range) {
        if (range.count == 0) return;
        const GlProgram& program = lit_[lamps.program];
        if (&program != current || lamps.key != currentLamps) flush();
        if (&program != current) {
            program.use();
            current = &program;
            currentLamps = UINT32_MAX;
        }
        if (lamps.key != currentLamps) {
            uploadLamps(program, lamps);
            currentLamps = lamps.key;
        }
        if (range.first == runEnd_) {
            runCounts_.back() += range.count;
        } else {
            runCounts_.push_back(range.count);
            runOffsets_.push_back(reinterpret_cast<const void*>(static_cast<size_t>(range.first) * sizeof(uint32_t)));
        }
        runEnd_ = range.first + range.count;
    };
    // Solid shapes first, near to far, and the round ones up close after them; then the ground,
    // mostly hidden behind them all. Where lamps reach the ground it is drawn as its grid, lit per
    // vertex by the lamps' round pools; whatever the headlights' cone may reach takes them per
    // pixel, so that the beam keeps its shape.
    for (size_t c = 0; c < visibleCells_.size(); ++c) {
        const Cell& cell = *visibleCells_[c].second;
        float distance = glm::length(Vec3(cell.sphere) - eye) - cell.sphere.w;
        int detail = !closeUp ? 1 : distance < kFullDetailDistance ? 0 : distance < kDistantDistance ? 1 : 2;
        auto solids = [detail](const auto& r) -> const Range& { return detail == 0 ? r.solid : detail == 1 ? r.coarse : r.distant; };
        if (!closeUp) {
            draw(lampSets_[c], solids(cell));
            continue;
        }
        for (size_t b = cell.blocks.first; b < cell.blocks.first + cell.blocks.count; ++b) {
            const Block& block = blocks_[b];
            if (occlusion_.hidden(block.lo, block.hi)) continue;
            if (detail == 0 && block.nearRound >= 0) nearShown_.emplace_back(blockLamps_[b], block.nearRound);
            else draw(lampSets_[blockLamps_[b]], solids(block));
        }
    }
    flush();
    if (!nearShown_.empty()) {
        drawNearRounds(stats);
        bindTown();
        current = nullptr;
    }
    for (size_t c = 0; c < visibleCells_.size(); ++c)
        if (lampSets_[c].vertices == 0) draw(lampSets_[c], visibleCells_[c].second->ground);
    flush();
    glBindVertexArray(gridVao_);
    for (size_t c = 0; c < visibleCells_.size(); ++c)
        if (lampSets_[c].vertices > 0) draw(lampSets_[c], visibleCells_[c].second->grid);
    flush();
    glBindVertexArray(bakedVao_);
}

void ScenePass::drawNearRounds(RenderStats& stats) {
    auto group = [this](const std::pair<size_t, int>& shown) {
        const LampSplit& lamps = lampSets_[shown.first];
        return std::tuple(lamps.program, lamps.key, nearRounds_[static_cast<size_t>(shown.second)].mesh);
    };
    // Within a draw, by lamp set and then as found: near to far for the most part, as the cells'
    // sets are and then the blocks'. (A sort with the whole key, where a stable one would take a
    // buffer from the heap every frame.)
    std::sort(nearShown_.begin(), nearShown_.end(), [&](const auto& a, const auto& b) {
        return std::tuple(group(a), a) < std::tuple(group(b), b);
    });
    for (size_t first = 0; first < nearShown_.size();) {
        size_t end = first + 1;
        while (end < nearShown_.size() && group(nearShown_[end]) == group(nearShown_[first])) ++end;
        visible_.clear();
        for (size_t i = first; i < end; ++i) {
            const NearRound& round = nearRounds_[static_cast<size_t>(nearShown_[i].second)];
            const BakedShape& paint = bakedShapes_[round.shape];
            fillInstance(&visible_.emplace_back(), round.model, paint.color, paint.emission);
        }
        const LampSplit& lamps = lampSets_[nearShown_[first].first];
        const GlProgram& program = lit_[lamps.program];
        program.use();
        uploadLamps(program, lamps);
        sendInstances(meshes_[static_cast<size_t>(nearRounds_[static_cast<size_t>(nearShown_[first].second)].mesh)], visible_, stats);
        first = end;
    }
}

void ScenePass::sendInstances(MeshBuffers& mesh, const std::vector<Instance>& instances, RenderStats& stats) {
    glBindVertexArray(mesh.vao);
    glBindBuffer(GL_ARRAY_BUFFER, mesh.vbo);
    if (instances.size() > mesh.capacity) mesh.capacity = std::max(instances.size(), mesh.capacity * 2);
    // A fresh store each time lets the driver keep the previous draw's data while it draws.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.capacity * sizeof(Instance)), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(instances.size() * sizeof(Instance)), instances.data());
    glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_SHORT, nullptr, static_cast<GLsizei>(instances.size()));
    stats.triangles += mesh.indexCount / 3 * static_cast<int>(instances.size());
    ++stats.drawCalls;
}

int ScenePass::skyStart(const Vec3& eye, float nearPlane, float farPlane) const {
    for (int ring = static_cast<int>(std::lower_bound(std::begin(kSkyRings), std::end(kSkyRings), 0.0f) - std::begin(kSkyRings)) - 1;
         ring >= 0; --ring)
        if (floorUnderSky(eye, nearPlane, farPlane, kSkyRings[ring])) return ring;
    return -1;
}

bool ScenePass::floorUnderSky(const Vec3& eye, float nearPlane, float farPlane, float lowestRing) const {
    const float lowest = glm::radians(-lowestRing);
    const float sinLowest = std::sin(lowest), tanLowest = std::tan(lowest);
    // A little beyond where the lowest ring meets the floor, for the pixels along the seam.
    constexpr float kMargin = 0.5f; // metres
    for (const Floor& f : floors_) {
        float height = eye.y - f.centre.y;
        // What is seen of a floor in the frustum is at least a third of its distance in front of
        // the eye, and at most height / sin(lowest) away where the sky stops.
        if (height < 3 * nearPlane || height / sinLowest >= farPlane) continue;
        if (bakedShapes_[f.shape].color.a < 1) continue;
        float reach = height / tanLowest + kMargin;
        Vec3 d = eye - f.centre;
        if (std::abs(glm::dot(d, f.axisX)) + reach <= f.halfX && std::abs(glm::dot(d, f.axisZ)) + reach <= f.halfZ) return true;
    }
    return false;
}

void ScenePass::drawSky(const Mat4& view, const Mat4& projection, RenderStats& stats) {
    Mat4 viewProjection = projection * Mat4(glm::mat3(view));
    sky_.use();
    glUniformMatrix4fv(sky_.uniform("uViewProjection"), 1, GL_FALSE, &viewProjection[0][0]);
    glUniform3fv(sky_.uniform("uTop"), 1, &skyTop_[0]);
    glUniform3fv(sky_.uniform("uHorizon"), 1, &skyHorizon_[0]);
    glUniform3fv(sky_.uniform("uGround"), 1, &skyGround_[0]);
    glUniform1f(sky_.uniform("uRotation"), skyRotation_);
    glUniform1f(sky_.uniform("uClouds"), skyClouds_);
    glUniform1f(sky_.uniform("uStars"), skyStars_);
    glUniform1f(sky_.uniform("uPointSize"), 0);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(viewFlipped_ ? GL_GEQUAL : GL_LEQUAL);
    // A kept view's next frame needs this frame's depth at every pixel.
    glDepthMask(viewKeepsDepth_ ? GL_TRUE : GL_FALSE);
    glBindVertexArray(skyVao_);
    GLint first = skyRing_ * kSkySegments * 6;
    glDrawArrays(GL_TRIANGLES, first, skyVertexCount_ - first);
    ++stats.drawCalls;
    stats.triangles += (skyVertexCount_ - first) / 3;
    if (skyStars_ > 0) {
        glEnable(GL_PROGRAM_POINT_SIZE);
        glUniform1f(sky_.uniform("uPointSize"), 2);
        glBindVertexArray(starVao_);
        glDrawArrays(GL_POINTS, 0, kStarCount);
        glDisable(GL_PROGRAM_POINT_SIZE);
        ++stats.drawCalls;
    }
    glDepthMask(GL_TRUE);
    glDepthFunc(nearer());
}

void ScenePass::drawSprites(const GraphicsWorld& world, const Mat4& view, const Mat4& viewProjection, RenderStats& stats) {
    if (world.sprites().empty()) return;
    Vec3 cameraRight(view[0][0], view[1][0], view[2][0]);
    Vec3 cameraUp(view[0][1], view[1][1], view[2][1]);
    sprite_.use();
    glUniformMatrix4fv(sprite_.uniform("uViewProjection"), 1, GL_FALSE, &viewProjection[0][0]);
    glUniform1i(sprite_.uniform("uTexture"), 0);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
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

void ScenePass::drawView(const Camera& camera, int x, int y, int width, int height, bool sky, bool lamps, RenderStats& stats,
                         int hiddenBottom, int hiddenTop) {
    hiddenBottom = std::clamp(hiddenBottom, 0, height);
    hiddenTop = std::clamp(hiddenTop, 0, height - hiddenBottom);
    if (width <= 0 || height - hiddenBottom - hiddenTop <= 0 || !world_) return;
    viewLights_ = lamps ? lightCount_ : 0;
    glViewport(x, y, width, height);
    glScissor(x, y + hiddenBottom, width, height - hiddenBottom - hiddenTop);
    glEnable(GL_SCISSOR_TEST);
    const Color& bg = camera.backgroundColor;
    bool skyView = sky && camera.clearFlags == CameraClear::Sky;
    const Transform& ct = camera.transform();
    Vec3 eye = ct.position();
    Vec3 forward = ct.forward();
    float farPlane = std::max(camera.farClipPlane * (camera.orthographic ? 1 : drawDistance_), camera.nearClipPlane + 1);

    GLint target = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
    bool onScreen = static_cast<GLuint>(target) == keptTarget_;
    int floorRing = skyView && !camera.orthographic ? skyStart(eye, camera.nearClipPlane, farPlane) : -1;
    skyRing_ = std::max(floorRing, 0);
    viewKeepsDepth_ = keepScreen_ && onScreen && floorRing >= 0;
    std::array<int, 6> place{x, y, width, height, hiddenBottom, hiddenTop};
    bool carriedOn = viewKeepsDepth_ && screenKept_ && place == screenPlace_;
    viewFlipped_ = carriedOn && !screenFlipped_;
    if (onScreen) {
        // Any other view drawn on the screen leaves depths the kept view cannot build on.
        screenKept_ = viewKeepsDepth_;
        screenFlipped_ = viewFlipped_;
        screenPlace_ = place;
    }
    if (viewKeepsDepth_) glDepthRange(viewFlipped_ ? 1 : 0, 0.5);
    else glDepthRange(0, 1);
    if (!carriedOn) {
        if (skyView) glClearColor(skyGround_.x, skyGround_.y, skyGround_.z, 1);
        else glClearColor(bg.r, bg.g, bg.b, 1);
        glClearDepth(1.0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        if (onScreen) ++stats.screenClears;
    }

    Mat4 view = camera.viewMatrix();
    Mat4 projection = camera.projectionMatrix(static_cast<float>(width) / static_cast<float>(height));
    Mat4 viewProjection = projection * view;
    // Frustum planes (inside: dot(n, p) + d >= 0), from the rows of the view-projection matrix.
    Mat4 t = glm::transpose(viewProjection);
    Vec4 planes[6] = {t[3] + t[0], t[3] - t[0], t[3] + t[1], t[3] - t[1], t[3] + t[2], t[3] - t[2]};
    for (Vec4& p : planes) p /= std::max(glm::length(Vec3(p)), 1e-6f);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(nearer());
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW); // the camera's view mirrors X
    Vec3 fogColor = camera.clearFlags == CameraClear::Sky ? skyHorizon_ : rgb(bg);
    // Orthographic map views have no haze, and are lit by the map light where the scene has one.
    Vec2 fog = camera.orthographic || !haze_ ? Vec2(1e6f, 2e6f) : Vec2(farPlane * 0.55f, farPlane);
    bool mapLit = camera.orthographic && mapLight_ != Vec3(0);
    const Vec3& ambient = mapLit ? mapLight_ : ambient_;
    Vec3 sunColor = mapLit ? Vec3(0) : sunColor_;
    // Every program gets the view; static cells pick theirs by the lamps that reach them
    // (drawStatic), moving shapes use one that holds all lamps.
    for (const GlProgram& program : lit_) {
        if (!program.id()) continue;
        program.use();
        glUniformMatrix4fv(program.uniform("uViewProjection"), 1, GL_FALSE, &viewProjection[0][0]);
        glUniform3fv(program.uniform("uAmbient"), 1, &ambient[0]);
        glUniform3fv(program.uniform("uSunDirection"), 1, &sunDirection_[0]);
        glUniform3fv(program.uniform("uSunColor"), 1, &sunColor[0]);
        glUniform3fv(program.uniform("uEye"), 1, &eye[0]);
        glUniform3fv(program.uniform("uFogColor"), 1, &fogColor[0]);
        glUniform2f(program.uniform("uFog"), fog.x, fog.y);
    }
    // Moving shapes first: the bus fills the middle of a chase view, and the road and the town it
    // hides are then left to the depth test instead of shaded and painted over.
    LampSplit all = split((1u << viewLights_) - 1, false);
    const GlProgram& moving = lit_[all.program];
    moving.use();
    uploadLamps(moving, all);
    for (auto& m : meshes_) {
        cull(m, camera.orthographic, planes, eye, forward, farPlane);
        if (visible_.empty()) continue;
        sendInstances(m, visible_, stats);
    }
    drawStatic(planes, viewProjection, eye, forward, !camera.orthographic, stats);
    // The town is most of a view's pixels: its threads draw it while this one sends the rest of
    // the frame, instead of waiting for the whole frame before they start.
    if (flushTown_) glFlush();
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
    if (skyView) drawSky(view, projection, stats);
    drawSprites(*world_, view, viewProjection, stats);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
}

} // namespace engine
