/*
 * Opens one offscreen window and renderer per test suite, draws a runtime into them and reads the
 * frame back as a picture that tests measure by region. A test builds a TownScene, passes its
 * runtime to render(), then checks areas with the pixel measures; regionOf() turns a UI rectangle
 * into such an area. The statics below are shared by the tests of a suite, so state left in the
 * window or renderer carries over from one test to the next.
 */
#include "render_fixture.h"

#include <cmath>
#include <cstdlib>
#include <iostream>

#include "engine/graphics/camera.h"
#include "engine/graphics/light.h"
#include "engine/graphics/shape.h"
#include "engine/platform/render_settings.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "offscreen.h"

namespace engine::test {

std::unique_ptr<Window> RenderTest::window_;
std::unique_ptr<Renderer> RenderTest::renderer_;
std::string RenderTest::windowError_;
std::string RenderTest::rendererError_;

void RenderTest::SetUpTestSuite() {
    // Suites derived from this class share the statics, so a window that is still open is kept and
    // no second one is made.
    if (window_) return;
    openOffscreen(kWidth, kHeight, window_, renderer_, windowError_, rendererError_);
}

void RenderTest::TearDownTestSuite() {
    // The renderer goes before the window, so the window's OpenGL context outlives what was made
    // in it.
    renderer_.reset();
    window_.reset();
}

void RenderTest::SetUp() {
    // A machine without OpenGL skips the test, but a window without a renderer is a failure. Both
    // leave SetUp() early, and gtest then does not run the test body.
    if (!window_) GTEST_SKIP() << "no OpenGL context can be made here: " << windowError_;
    ASSERT_TRUE(renderer_) << rendererError_;
}

std::filesystem::path RenderTest::artifactDir() {
    std::filesystem::path dir = std::filesystem::path(COACHLINE_BINARY_DIR) / "artifacts" / "render";
    std::filesystem::create_directories(dir);
    return dir;
}

Picture RenderTest::render(Runtime& rt, const std::string& name) {
    renderer_->draw(rt, kWidth, kHeight);
    Picture p = readFramebuffer(kWidth, kHeight);
    std::string error;
    std::filesystem::path file = artifactDir() / (name + ".png");
    // EXPECT rather than ASSERT: a picture that can't be saved fails the test, yet the pixels are
    // still returned for measuring.
    EXPECT_TRUE(writePng(p, file.string(), error)) << error;
    std::cout << "picture: " << file.string() << "\n";
    return p;
}

Vec3 meanColor(const Picture& p, Region r) {
    Vec3 sum(0);
    int n = 0;
    for (int y = r.y0; y < r.y1; ++y)
        for (int x = r.x0; x < r.x1; ++x, ++n) {
            const uint8_t* c = p.at(x, y);
            sum += Vec3(c[0], c[1], c[2]);
        }
    // An empty region gives black instead of a division by zero.
    return n ? sum / static_cast<float>(n) : sum;
}

float meanLuma(const Picture& p, Region r) {
    Vec3 c = meanColor(p, r);
    // The weights add up to 1, so the result stays within 0..255; pure red (255, 0, 0) gives about
    // 76.
    return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
}

int countPixels(const Picture& p, Region r, bool (*test)(const uint8_t*)) {
    int n = 0;
    for (int y = r.y0; y < r.y1; ++y)
        for (int x = r.x0; x < r.x1; ++x)
            if (test(p.at(x, y))) ++n;
    return n;
}

float difference(const Picture& a, const Picture& b, Region r) {
    double sum = 0;
    int n = 0;
    // n counts channels, not pixels, and alpha is left out: one pixel that differs by 30 in red
    // alone gives 30 / 3 = 10.
    for (int y = r.y0; y < r.y1; ++y)
        for (int x = r.x0; x < r.x1; ++x)
            for (int c = 0; c < 3; ++c, ++n) sum += std::abs(int(a.at(x, y)[c]) - int(b.at(x, y)[c]));
    return n ? static_cast<float>(sum / n) : 0;
}

Region regionOf(const Rect& r, int h) {
    // Rounds inwards, so partly covered edge pixels are left out, and flips y. With h = 360, a
    // rectangle from (10.5, 20.25) to (50.5, 60.25) becomes x 11..50, y 300..339.
    return Region{static_cast<int>(std::ceil(r.min.x)), static_cast<int>(std::ceil(h - r.max().y)),
                  static_cast<int>(std::floor(r.max().x)), static_cast<int>(std::floor(h - r.min.y))};
}

TownScene::TownScene(bool night) {
    scene = &rt.createScene("town");
    GameObject& ground = scene->createObject("Ground");
    Shape& g = ground.addComponent<Shape>();
    g.mesh = MeshKind::Plane;
    g.color = {0.30f, 0.62f, 0.25f, 1};
    g.setStatic(true);
    ground.transform().setLocalScale({20, 1, 20});
    for (int i = 0; i < 6; ++i) {
        GameObject& b = scene->createObject("Building" + std::to_string(i));
        Shape& s = b.addComponent<Shape>();
        s.color = {0.7f, 0.68f, 0.62f, 1};
        // Even indexes stand on the left and odd ones on the right; the integer division i / 2
        // puts each pair at the same depth. Building3 is at x = 9, z = 23.
        float side = i % 2 ? 1.0f : -1.0f;
        b.transform().setPosition({side * 9, 3, 15.0f + 8.0f * static_cast<float>(i / 2)});
        b.transform().setLocalScale({5, 6, 5});
        s.setStatic(true);
    }
    GameObject& cam = scene->createObject("Camera");
    cam.addComponent<Camera>().farClipPlane = 400;
    cam.transform().setPosition({0, 2, -10});
    cam.transform().setEulerAngles({5, 0, 0});

    auto& settings = rt.service<RenderSettings>();
    sky = std::make_shared<Material>(night ? "materials/night_sky.json" : "materials/day_sky.json");
    if (night) {
        sky->setColor("_TopColor", {0.01f, 0.02f, 0.08f, 1});
        sky->setColor("_HorizonColor", {0.05f, 0.07f, 0.16f, 1});
        sky->setFloat("_Clouds", 0);
        sky->setFloat("_Stars", 1);
        settings.ambientLight = {0.05f, 0.06f, 0.1f, 1};
    } else {
        sky->setColor("_TopColor", {0.20f, 0.45f, 0.90f, 1});
        sky->setColor("_HorizonColor", {0.70f, 0.84f, 0.98f, 1});
        sky->setFloat("_Clouds", 0);
        settings.ambientLight = {0.45f, 0.45f, 0.5f, 1};
        GameObject& sun = scene->createObject("Sun");
        sun.addComponent<Light>().intensity = 0.9f;
        sun.transform().setEulerAngles({50, 30, 0});
    }
    settings.skybox = sky;

    canvas = &scene->createObject("Canvas", std::make_unique<RectTransform>());
    Canvas& c = canvas->addComponent<Canvas>();
    c.setScaleMode(ScaleMode::ScaleWithScreenSize);
    // The picture is half this size both ways, so the panel's 400×120 units at (20, -20) cover
    // 200×60 pixels, 10 in from the top left corner.
    c.setReferenceResolution({1280, 720});
    panel = &uiObject("Panel", *canvas, {0, 1}, {0, 1}, {0, 1}, {20, -20}, {400, 120});
    panel->addComponent<Image>().setColor({0.08f, 0.08f, 0.1f, 1});
    // Anchors at opposite corners and a zero size delta stretch the label over the whole panel.
    label = &uiObject("Label", *panel, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    Text& t = label->addComponent<Text>();
    t.setText("SPEED 42");
    t.setFontSize(56);
    t.setColor({1, 1, 1, 1});
    t.setAlignment(TextAlignment::MiddleCenter);
}

GameObject& TownScene::uiObject(const std::string& name, GameObject& parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot,
                                Vec2 position, Vec2 size) {
    GameObject& o = scene->createObject(name, std::make_unique<RectTransform>());
    o.transform().setParent(&parent.transform(), false);
    // rect() is an unchecked downcast; it holds because the object was created with a
    // RectTransform.
    RectTransform& r = rect(o);
    r.setAnchorMin(anchorMin);
    r.setAnchorMax(anchorMax);
    r.setPivot(pivot);
    r.setAnchoredPosition(position);
    r.setSizeDelta(size);
    return o;
}

} // namespace engine::test
