/*
 * Checks how the graphics side picks the main camera and the sun, sorts shapes into static and
 * dynamic sets, resolves a shape's colour and builds camera matrices. Tests create components in a
 * scene, change their flags or values, then query the GraphicsWorld of that Runtime or the
 * component itself. Enabling, disabling and deactivating show in the next query, whereas destroy()
 * needs a step() first. No window or drawing is involved in what is compared.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/runtime.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/graphics_world.h"
#include "engine/graphics/light.h"
#include "engine/graphics/minimap.h"
#include "engine/graphics/shape.h"

namespace engine {
namespace {

struct CameraCase {
    const char* name;
    float depths[3];
    bool enabled[3];
    int minimapUses; // index of the camera a minimap shows, -1 none
    int expected;    // index of the main camera, -1 none
};
void PrintTo(const CameraCase& c, std::ostream* os) { *os << c.name; }

class MainCameraTest : public ::testing::TestWithParam<CameraCase> {};

TEST_P(MainCameraTest, IsTheEnabledCameraOfHighestDepthThatNoMinimapShows) {
    const CameraCase& c = GetParam();
    Runtime rt;
    Scene& scene = rt.createScene("test");
    Camera* cams[3];
    for (int i = 0; i < 3; ++i) {
        cams[i] = &scene.createObject("Camera" + std::to_string(i)).addComponent<Camera>();
        cams[i]->depth = c.depths[i];
        cams[i]->setEnabled(c.enabled[i]);
    }
    // The minimap claims its camera simply by pointing at it, which is enough to rule that camera
    // out as the main one.
    if (c.minimapUses >= 0) scene.createObject("Map").addComponent<Minimap>().camera = cams[c.minimapUses];
    // Here the world is fetched after the cameras exist, while the static set test fetches it
    // before adding shapes; both orders have to work.
    Camera* main = GraphicsWorld::of(rt).mainCamera();
    // The -1 check must come first, since it would otherwise index before the array.
    EXPECT_EQ(main, c.expected < 0 ? nullptr : cams[c.expected]);
}

// In "tie_keeps_first" cameras 0 and 1 share depth 1 and the earlier one wins. In
// "minimap_camera_skipped" camera 1 leads with depth 5 but is on the minimap, so camera 2 with
// depth 1 beats camera 0. The names become test name suffixes, so they must be unique and hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, MainCameraTest,
                         ::testing::Values(CameraCase{"highest_depth", {0, 2, 1}, {true, true, true}, -1, 1},
                                           CameraCase{"disabled_skipped", {0, 2, 1}, {true, false, true}, -1, 2},
                                           CameraCase{"tie_keeps_first", {1, 1, 0}, {true, true, true}, -1, 0},
                                           CameraCase{"minimap_camera_skipped", {0, 5, 1}, {true, true, true}, 1, 2},
                                           CameraCase{"none_enabled", {0, 1, 2}, {false, false, false}, -1, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MainCamera, FollowsActiveFlagsAndDestruction) {
    Runtime rt;
    Scene& scene = rt.createScene("test");
    GameObject& chase = scene.createObject("Chase");
    chase.addComponent<Camera>().depth = 0;
    GameObject& cut = scene.createObject("CutScene");
    Camera& cutCamera = cut.addComponent<Camera>();
    cutCamera.depth = 10;
    GraphicsWorld& world = GraphicsWorld::of(rt);
    EXPECT_EQ(world.mainCamera(), &cutCamera);
    cut.setActive(false);
    EXPECT_EQ(world.mainCamera(), chase.getComponent<Camera>());
    cut.setActive(true);
    EXPECT_EQ(world.mainCamera(), &cutCamera);
    rt.destroy(cut);
    // destroy() is completed by the step; cut and cutCamera must not be used after it.
    rt.step();
    EXPECT_EQ(world.mainCamera(), chase.getComponent<Camera>());
}

TEST(GraphicsWorld, StaticVersionChangesOnlyWhenTheStaticSetChanges) {
    Runtime rt;
    Scene& scene = rt.createScene("test");
    GraphicsWorld& world = GraphicsWorld::of(rt);
    GameObject& building = scene.createObject("Building");
    Shape& box = building.addComponent<Shape>();
    // Taken while the box is still dynamic, so the later rise comes from its move into the static
    // set.
    uint64_t v0 = world.staticVersion();
    box.setStatic(true);
    EXPECT_EQ(world.staticShapes().size(), 1u);
    EXPECT_TRUE(world.dynamicShapes().empty());
    EXPECT_GT(world.staticVersion(), v0);

    uint64_t v1 = world.staticVersion();
    GameObject& bus = scene.createObject("Bus");
    bus.addComponent<Shape>();
    EXPECT_EQ(world.staticVersion(), v1) << "moving shapes do not invalidate the static batch";
    EXPECT_EQ(world.dynamicShapes().size(), 1u);

    box.setEnabled(false);
    EXPECT_TRUE(world.staticShapes().empty());
    // Leaving the static set counts as a change just as joining it does, otherwise a batch built
    // from the old set would still hold the box.
    EXPECT_GT(world.staticVersion(), v1);
    rt.destroy(bus);
    rt.step();
    EXPECT_TRUE(world.dynamicShapes().empty());
}

TEST(GraphicsWorld, SunIsTheBrightestEnabledDirectionalLight) {
    Runtime rt;
    Scene& scene = rt.createScene("test");
    Light& dim = scene.createObject("Dim").addComponent<Light>();
    dim.intensity = 0.3f;
    Light& bright = scene.createObject("Bright").addComponent<Light>();
    bright.intensity = 1.2f;
    Light& spot = scene.createObject("Headlight").addComponent<Light>();
    // Has the highest intensity of the three, 5 against 1.2, so picking by brightness alone would
    // choose it.
    spot.type = LightType::Spot;
    spot.intensity = 5;
    GraphicsWorld& world = GraphicsWorld::of(rt);
    EXPECT_EQ(world.sun(), &bright);
    bright.setEnabled(false);
    EXPECT_EQ(world.sun(), &dim);
    dim.setEnabled(false);
    EXPECT_EQ(world.sun(), nullptr);
}

TEST(Shape, MaterialColourWinsOverItsOwn) {
    Runtime rt;
    Scene& scene = rt.createScene("test");
    Shape& s = scene.createObject("Box").addComponent<Shape>();
    s.color = {0.1f, 0.2f, 0.3f, 1};
    s.emission = 0.25f;
    EXPECT_EQ(s.drawColor(), (Color{0.1f, 0.2f, 0.3f, 1}));
    EXPECT_FLOAT_EQ(s.drawEmission(), 0.25f);
    auto m = std::make_shared<Material>("materials/red.json");
    m->setColor({1, 0, 0, 1});
    s.material = m;
    EXPECT_EQ(s.drawColor(), (Color{1, 0, 0, 1}));
    // Colour and emission are resolved separately: the material already overrides the colour, yet
    // emission falls back to the shape until the material sets "_Emission".
    EXPECT_FLOAT_EQ(s.drawEmission(), 0.25f) << "a material without _Emission keeps the shape's";
    m->setFloat("_Emission", 1);
    EXPECT_FLOAT_EQ(s.drawEmission(), 1);
}

TEST(Camera, ViewPutsTheWorldsRightOnTheRightAndAheadInFront) {
    Runtime rt;
    Scene& scene = rt.createScene("test");
    GameObject& o = scene.createObject("Camera");
    Camera& cam = o.addComponent<Camera>();
    o.transform().setPosition({0, 0, 0});
    o.transform().setEulerAngles({0, 90, 0}); // looking along +X
    Mat4 vp = cam.projectionMatrix(16.0f / 9.0f) * cam.viewMatrix();
    // Projects a world point and divides by w, giving coordinates where -1 to 1 spans the screen
    // and a positive y is up.
    auto ndc = [&](Vec3 p) {
        Vec4 c = vp * Vec4(p, 1);
        return Vec3(c) / c.w;
    };
    Vec3 ahead = ndc({10, 0, 0});
    EXPECT_NEAR(ahead.x, 0, 1e-4);
    EXPECT_GT(ahead.z, -1);
    EXPECT_LT(ahead.z, 1);
    // Taking right from the transform ties the two conventions together: a mirrored view matrix
    // would put this point at a negative x.
    Vec3 right = o.transform().right();
    EXPECT_GT(ndc(Vec3(10, 0, 0) + right * 2.0f).x, 0.05f) << "the camera's right shows on the right of the screen";
    EXPECT_GT(ndc({10, 2, 0}).y, 0.05f) << "up shows up";
}

TEST(Camera, NonsenseSceneValuesStillGiveAFiniteProjection) {
    Runtime rt;
    Camera& cam = rt.createScene("test").createObject("Camera").addComponent<Camera>();
    // In the usual perspective formula a zero field of view and the zero aspect passed below each
    // lead to a division by zero. Only finiteness is checked, not which values replace them.
    cam.nearClipPlane = 0;
    cam.farClipPlane = -5;
    cam.fieldOfView = 0;
    Mat4 p = cam.projectionMatrix(0);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) EXPECT_TRUE(std::isfinite(p[i][j]));
}

} // namespace
} // namespace engine
