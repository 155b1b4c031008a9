#pragma once

#include <epoxy/gl.h>

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/math.h"
#include "engine/graphics/gizmos.h"
#include "engine/graphics/mesh.h"
#include "engine/render/gl_program.h"
#include "engine/render/light_cone.h"
#include "engine/render/occlusion_buffer.h"

namespace engine {

class Runtime;
class Camera;
class GraphicsWorld;
class Light;
class Shape;
class TextureCache;
struct RenderStats;

// The 3D part of a frame: lit shapes, world sprites and the sky.
// Static shapes are baked once per change of their set into one buffer of world-space triangles,
// grouped in cells of the ground; a view draws the cells inside its frustum, near ones first.
// (Software GL pays per instance and per vertex-shader instruction: pre-transformed triangles are
// several times cheaper than instancing thousands of boxes.) Their colours are compared each frame,
// since shared materials change at run time. Moving shapes are drawn instanced, culled and sorted
// per view. The sky is drawn last, only where nothing else was. Buffers keep their size between
// frames.
//
// Software GL pays for every byte a clear writes: clearing the colour and depth of a 1280×720 view
// costs about as much as drawing a fifth of the town. So, where the screen keeps its buffers from
// one frame to the next, a sky view on it is not cleared while the sky and a floor under the eye are
// sure to cover every pixel: the sky then writes its depth too, and the depth range flips between
// frames (0..½ with nearer-is-less, then 1..½ with nearer-is-more), so that everything drawn lies in
// front of all that the frame before left in the depth buffer.
class ScenePass {
public:
    explicit ScenePass(TextureCache& textures) : textures_(textures) {}
    ~ScenePass();
    ScenePass(const ScenePass&) = delete;
    ScenePass& operator=(const ScenePass&) = delete;

    bool init(std::string& error);
    // Whether the default framebuffer keeps its depth buffer between frames and clears cost enough
    // to leave out (software GL).
    void keepScreenBetweenFrames(bool keep) { keepScreen_ = keep; }
    // Whether GL draws on threads of this CPU that start on a batch of work only once it is
    // flushed (software GL).
    void flushTownEarly(bool flush) { flushTown_ = flush; }
    // The screen's next view is cleared, whatever the last one left.
    void forgetScreen() { screenKept_ = false; }
    // The framebuffer the screen's view is drawn in (0, or the one a scaled view is drawn in and
    // stretched from): it keeps its buffers between frames just the same.
    void setKeptTarget(GLuint framebuffer) {
        if (framebuffer != keptTarget_) screenKept_ = false;
        keptTarget_ = framebuffer;
    }
    // Gathers this frame's shapes and lights; once per frame, before any view is drawn.
    void prepare(Runtime& runtime, RenderStats& stats);
    // Draws through `camera` into the pixel rectangle (bottom-left origin), clearing it first unless
    // it is the screen's kept view (above); without `lamps` only the sun and the ambient light shade
    // it. `hiddenBottom` and `hiddenTop` rows of the rectangle are left as they are (something opaque
    // is drawn over them later).
    void drawView(const Camera& camera, int x, int y, int width, int height, bool sky, bool lamps, RenderStats& stats,
                  int hiddenBottom = 0, int hiddenTop = 0);

private:
    struct Instance {
        float model[16];
        float color[4];
        float emission;
    };
    // Instances of one mesh kind with their bounding spheres (centre, radius).
    struct InstanceList {
        std::vector<Instance> instances;
        std::vector<Vec4> spheres;
        std::vector<uint8_t> mapOnly;
        void clear() {
            instances.clear();
            spheres.clear();
            mapOnly.clear();
        }
    };
    struct MeshBuffers {
        GLuint vertices = 0;
        GLuint indices = 0;
        GLsizei indexCount = 0;
        float radius = 1; // of the unit mesh round its origin
        GLuint vao = 0;
        GLuint vbo = 0;
        size_t capacity = 0; // instances
        InstanceList dynamics;
    };
    // Software GL keeps vertex buffers in CPU memory, so every byte of the town's vertices is a
    // resident byte: normals are packed to 10 bits a component, paint to half floats.
    struct BakedVertex {
        float position[3];
        uint32_t normal; // x, y, z as signed 10-bit fractions (GL_INT_2_10_10_10_REV)
    };
    // Kept in a buffer of its own, so that a shape whose colour changes is repainted in place.
    // Bytes: a shape's colour is flat and lies within 0..1, as its glow does (the shader clamps
    // it), so eight bits each lose nothing that shows and halve what half floats took.
    struct BakedPaint {
        uint8_t rgbe[4]; // red, green, blue, emission
    };
    static BakedPaint paintOf(const Color& color, float emission);
    struct Range {
        GLint first = 0; // indices
        GLsizei count = 0;
    };
    // One cell's triangles: its solid shapes, the same with round shapes cut coarsely, the same
    // for the distance (round shapes cut more coarsely still, small boxes left out), its ground
    // pieces, and the same ground as a grid, in the grid buffers, made the first time a lamp lit
    // per vertex reaches the cell (from `gridSources`, in gridSources_).
    struct Cell {
        Range solid, coarse, distant, ground;
        mutable Range grid;
        mutable bool gridMade = false;
        Vec4 sphere{0};
        Vec3 lo{0}, hi{0}; // bounds
        struct {
            size_t first = 0, count = 0;
        } occluders, blocks, gridSources; // in occluders_, blocks_, gridSources_
    };
    // One static solid shape's part of its cell's solid, coarse and distant triangles, with its
    // bounds: in a cell that shows, a shape wholly behind the buildings in front is still left out.
    // A round shape has no solid triangles: up close it is drawn as one of the nearRounds_.
    struct Block {
        Vec3 lo{0}, hi{0};
        Range solid, coarse, distant;
        int nearRound = -1; // in nearRounds_
    };
    // A static round shape (a tree's crown, a pole) as it is drawn up close: its full cut has
    // hundreds of vertices, which the town's buffers would hold once for each such shape, while an
    // instance of the one shared mesh takes a matrix. Nine in ten of a town's vertices were these.
    struct NearRound {
        Mat4 model;
        size_t shape; // in bakedShapes_, for its paint
        MeshKind mesh;
    };
    // An upward static plane, which covers whatever is seen of it from above.
    struct Floor {
        Vec3 centre{0};
        Vec3 axisX{1, 0, 0}, axisZ{0, 0, 1}; // unit, along its sides
        float halfX = 0, halfZ = 0;
        size_t shape = 0; // in bakedShapes_, for its colour's opacity
    };
    // A static shape that hides the ground just under it: an upward plane a little above it, or a
    // box standing on it. Ground pieces at heights in bottom - kLayerGap .. top inside it are cut away.
    struct Cover {
        Vec3 centre{0};
        Vec3 axisX{1, 0, 0}, axisZ{0, 0, 1}; // unit, horizontal
        float halfX = 0, halfZ = 0;
        float bottom = 0, top = 0;
    };
    // Where each static shape's triangles are in the baked buffer, and the colour they were baked with.
    struct BakedShape {
        size_t first = 0;
        size_t count = 0;
        Color color;
        float emission = 0;
    };
    static constexpr int kMaxLights = 4;
    // The lamps one draw is lit by: one spot light (a pair of headlights) per pixel, the rest per
    // vertex; `program` indexes lit_, `key` tells two sets apart.
    struct LampSplit {
        std::array<int, kMaxLights> pixel{}, vertex{};
        int pixels = 0, vertices = 0;
        uint32_t key = 0;
        size_t program = 0;
    };
    static constexpr int kDepthBuckets = 32;
    static constexpr float kCellSize = 20;      // metres
    static constexpr float kHeadlightPair = 3; // metres between two spot lights shaded as one
    static constexpr float kGroundStep = 2.5f; // metres between the ground grid's vertices
    static constexpr float kFullDetailDistance = 45; // metres to a cell beyond which round shapes are cut coarsely
    static constexpr float kDistantDistance = 100;   // metres to a cell beyond which it is drawn for the distance
    static constexpr float kDistantDetailSize = 1.5f; // metres: boxes smaller than this across two ways are left out there
    static constexpr float kOccluderSize = 2;        // metres: static boxes at least this big every way hide what is behind
    static constexpr float kOccluderDistance = 100;  // metres to the cells whose boxes are drawn as occluders
    // Ground layers (grass, roads, paint) lie centimetres apart; the ground under a plane higher
    // than this above it can be seen from the side.
    static constexpr float kLayerGap = 0.1f;          // metres
    static constexpr float kCoverSize = 2;            // metres: narrower covers (paint lines) would cut the ground into slivers
    // What is left of the ground reaches this far under a cover's edge and over its own seams, so that
    // no pixel along them shows through to the last frame.
    static constexpr float kCoverOverlap = 0.02f;     // metres
    // An unused lamp slot: far below the ground, dark and without a cone.
    static constexpr Vec4 kNoLightPosition{0, -1e6f, 0, 1};
    static constexpr Vec4 kNoLightDirection{0, 0, 0, 0};
    static constexpr Vec4 kNoLightColor{0, 0, 0, 1};

    void buildSky();
    // Whether a floor lies under every direction from `eye` below the elevation `lowestRing`
    // (degrees, where the drawn dome stops), near enough to be drawn and far enough not to be cut
    // by the near plane.
    bool floorUnderSky(const Vec3& eye, float nearPlane, float farPlane, float lowestRing) const;
    // The index of the highest ring below the horizon that a floor lies under, -1 when none has one.
    int skyStart(const Vec3& eye, float nearPlane, float farPlane) const;
    // The depth test that lets nearer surfaces through in the view being drawn.
    GLenum nearer() const { return viewFlipped_ ? GL_GREATER : GL_LESS; }
    // What a ground piece's grid is made from: the plane and the part of it.
    struct GridSource {
        size_t shape; // in bakedShapes_ and the world's static shapes
        Vec4 rect;    // x0, x1, z0, z1 of the unit plane
        int gx, gz;   // quads along x and z
    };
    // What the bake gathers for one cell before its triangles go into the buffer.
    struct GroundPiece {
        float height;
        std::vector<uint32_t> quad;
        std::vector<GridSource> grids;
    };
    struct CellTriangles {
        std::vector<uint32_t> solid, coarse, distant;
        std::vector<GroundPiece> ground;
        std::vector<std::array<Vec3, 8>> occluders;
        std::vector<Block> blocks; // ranges counted from the start of the cell's own lists
    };
    // A static shape's place in the world, for its vertices and its normals.
    struct Placement {
        explicit Placement(const Mat4& localToWorld)
            : model(localToWorld), normals(glm::transpose(glm::inverse(glm::mat3(localToWorld)))) {}
        Mat4 model;
        glm::mat3 normals;
    };
    void bakeStatic(const GraphicsWorld& world);
    // One rectangle of a plane left to draw, in its mesh's coordinates (-5..5), and the piece of at
    // most a cell it belongs to.
    struct GroundRect {
        Vec4 rect; // x0, x1, z0, z1
        Vec2 pieceCentre;
        int piece;
    };
    bool facesUp(const Mat4& model) const;
    // A plane's pieces of at most a cell, less what the covers hide of them, added to `out`.
    void cutPlane(const Mat4& model, std::vector<GroundRect>& out);
    // The rectangles of one piece that no cover over its plane hides, each grown by kCoverOverlap.
    void uncovered(const Vec4& piece, Vec2 margin, int index, std::vector<GroundRect>& out) const;
    // The quads across and along a rectangle's grid, about kGroundStep apart.
    static std::pair<int, int> gridOf(const Mat4& model, const GroundRect& r);
    // Whether a mesh kind has cuts of its own for the middle distance and the far one.
    bool hasCoarseCuts(MeshKind kind) const;
    // The vertices the bake emits for a static shape, so that its buffers are sized once. A plane is
    // cut into its pieces here, onto groundRects_, and `rects` tells which of them are its own.
    size_t bakedVertexCount(const Shape& shape, std::pair<size_t, size_t>& rects);
    static std::pair<int, int> cellOf(const Vec3& p);
    // One vertex of a shape, in world space with the shape's colour.
    void emit(const Placement& place, const BakedShape& record, const Vec3& local, const Vec3& normal);
    void gatherCovers(const std::vector<Shape*>& shapes);
    void bakePlane(const Placement& place, const BakedShape& record, size_t shapeIndex,
                   std::map<std::pair<int, int>, CellTriangles>& byCell);
    void bakeSolid(const Shape& shape, const Placement& place, size_t shapeIndex, CellTriangles& cell);
    // The gathered triangles of one cell as its ranges of the baked buffer.
    void addCell(CellTriangles& triangles);
    void refreshStaticColors(const GraphicsWorld& world);
    // `closeUp`: perspective views draw near cells in full detail; maps from above never need it.
    void drawStatic(const Vec4 (&planes)[6], const Mat4& viewProjection, const Vec3& eye, const Vec3& forward, bool closeUp,
                    RenderStats& stats);
    // The round shapes of the blocks drawn up close, one instanced draw per mesh and set of lamps.
    void drawNearRounds(RenderStats& stats);
    // Hands `instances` to the mesh's instance buffer, in a fresh store, and draws them.
    void sendInstances(MeshBuffers& mesh, const std::vector<Instance>& instances, RenderStats& stats);
    void gatherDynamic(const GraphicsWorld& world, const Gizmos* gizmos);
    void gatherLights(Runtime& runtime, const GraphicsWorld& world);
    LampSplit split(uint32_t mask, bool allPerVertex) const;
    void uploadLamps(const GlProgram& program, const LampSplit& lamps) const;
    static void add(InstanceList& list, const Mat4& model, const Color& color, float emission, float meshRadius, bool mapOnly = false);
    // Fills visible_ with the instances of `mesh` inside the frustum, near ones first.
    void cull(const MeshBuffers& mesh, bool mapView, const Vec4 (&planes)[6], const Vec3& eye, const Vec3& forward, float farPlane);
    void drawSky(const Mat4& view, const Mat4& projection, RenderStats& stats);
    void drawSprites(const GraphicsWorld& world, const Mat4& view, const Mat4& viewProjection, RenderStats& stats);

    TextureCache& textures_;
    // Lamp slots compiled in per pixel and per vertex; lit_ holds a program for each pair
    // (pixel-major), and a draw uses the smallest that holds its lamps.
    static constexpr std::array<int, 2> kPixelLights{0, 1};
    static constexpr std::array<int, 2> kVertexLights{0, kMaxLights};
    Vec3 mainEye_{0};
    std::vector<std::pair<float, const Light*>> lamps_;
    // Each is built when first needed: a day town never lights a lamp, and every program the
    // driver holds costs near a megabyte.
    std::array<GlProgram, kPixelLights.size() * kVertexLights.size()> lit_;
    uint32_t litFailed_ = 0; // programs whose build failed, by bit, so it is told once
    bool buildLit(size_t index, std::string& error);
    // Builds the programs any view of this frame may use: those of `all` lamps and of any fewer.
    void buildLitUpTo(const LampSplit& all);
    GlProgram sky_;
    GlProgram sprite_;
    GLuint emptyVao_ = 0;
    GLuint skyVao_ = 0, skyVbo_ = 0, starVao_ = 0, starVbo_ = 0;
    GLsizei skyVertexCount_ = 0;
    int skyRing_ = 0; // the lowest ring of the dome the view draws
    std::array<MeshBuffers, kMeshKindCount> meshes_{};
    std::vector<Gizmos::Sphere> gizmoSpheres_;  // kept between frames: no allocation once grown
    uint64_t staticWorld_ = 0;
    uint64_t staticVersion_ = 0;
    std::array<MeshData, kMeshKindCount> meshData_, coarseMeshData_, distantMeshData_;
    // The bake's triangles until they are uploaded; only GL keeps them after that.
    std::vector<BakedVertex> bakedVertices_;
    std::vector<BakedPaint> bakedPaint_;
    std::vector<uint32_t> bakedIndices_;
    std::vector<BakedPaint> repaint_; // one shape's new colour, vertex by vertex
    std::vector<BakedShape> bakedShapes_;
    std::vector<Cell> cells_;
    std::vector<Floor> floors_;
    std::vector<std::array<Vec3, 8>> occluders_; // corners of big static boxes, cell by cell
    std::vector<Block> blocks_;                  // cell by cell
    std::vector<NearRound> nearRounds_;
    std::vector<std::pair<size_t, int>> nearShown_; // this view's: a lamp set in lampSets_, a near round shape
    // Scratch of a bake: the covers, those over the plane being cut, and its rectangles.
    std::vector<Cover> covers_;
    std::vector<Vec4> planeCovers_; // x0, x1, z0, z1 in the plane's mesh coordinates
    std::vector<GroundRect> groundRects_;                  // every plane's pieces, while the town is baked
    std::vector<std::pair<size_t, size_t>> planeRects_;    // each static shape's first piece and count there
    OcclusionBuffer occlusion_;
    std::vector<std::pair<float, const Cell*>> visibleCells_;
    // This view's lamp sets: one for each visible cell, by its index in visibleCells_, then those of
    // blocks in them that fewer of its lamps reach.
    std::vector<LampSplit> lampSets_;
    std::vector<size_t> blockLamps_; // by block: its set in lampSets_, for the blocks this view draws
    std::vector<GLsizei> runCounts_;
    std::vector<const void*> runOffsets_;
    GLint runEnd_ = -1;
    GLuint bakedVao_ = 0;
    GLuint bakedVbo_ = 0;
    GLuint bakedPaintVbo_ = 0;
    GLuint bakedIbo_ = 0;
    bool bakedDirty_ = false;
    // The ground's grids are only drawn where lamps lit per vertex reach, and all of them would be
    // near a third of a town's vertices and half its indices: a cell's grid is made when one first
    // does, into buffers of their own that grow as more cells are reached and are kept for the next
    // town.
    std::vector<GridSource> gridSources_;
    struct GridChunk {
        size_t shape, first, count; // vertices of one shape in the grid buffers, for repainting
    };
    std::vector<GridChunk> gridChunks_;
    std::vector<uint32_t> gridIndices_; // scratch of one cell's grid
    GLuint gridVao_ = 0, gridVbo_ = 0, gridPaintVbo_ = 0, gridIbo_ = 0;
    size_t gridVertexCount_ = 0, gridIndexCount_ = 0;       // in use
    size_t gridVertexCapacity_ = 0, gridIndexCapacity_ = 0; // allocated
    void makeGrid(const Cell& cell);
    static void pointBakedLayout(GLuint vao, GLuint vertices, GLuint paint, GLuint indices);
    const GraphicsWorld* world_ = nullptr;

    // Scratch of one view's culling.
    std::vector<Instance> visible_;
    std::vector<std::pair<const Instance*, int>> candidates_;
    std::array<int, kDepthBuckets + 1> bucketStart_{};

    // This frame's light set-up.
    Vec3 ambient_{0.2f};
    Vec3 mapLight_{0}; // black: maps are lit like the rest
    Vec3 sunDirection_{0, -1, 0};
    Vec3 sunColor_{0};
    int lightCount_ = 0;
    int viewLights_ = 0; // of them, the ones the current view is shaded by
    std::array<Vec4, kMaxLights> lightPosition_{};
    std::array<Vec4, kMaxLights> lightDirection_{};
    std::array<Vec4, kMaxLights> lightColor_{};
    std::array<Vec4, kMaxLights> lightReach_{}; // a sphere round what each lamp lights
    std::array<bool, kMaxLights> lightIsSpot_{};
    std::array<LightCone, kMaxLights> lightCone_{};
    // Whether lamp `i` may light anything inside `sphere` (centre, radius).
    bool reaches(size_t i, const Vec4& sphere) const;
    float drawDistance_ = 1; // graphics detail (RenderSettings)
    bool haze_ = true;
    Vec3 skyTop_{0}, skyHorizon_{0}, skyGround_{0};
    float skyRotation_ = 0, skyClouds_ = 0, skyStars_ = 0;

    bool flushTown_ = false; // see flushTownEarly

    // The screen's kept view: whether its last frame left depths the next may build on, with which
    // range, in which rectangle (x, y, width, height and the hidden rows).
    bool keepScreen_ = false;
    GLuint keptTarget_ = 0;
    bool screenKept_ = false;
    bool screenFlipped_ = false;
    std::array<int, 6> screenPlace_{};
    // The view being drawn.
    bool viewKeepsDepth_ = false;
    bool viewFlipped_ = false;
};

} // namespace engine
