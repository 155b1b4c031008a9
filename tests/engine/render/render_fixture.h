#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/math.h"
#include "engine/core/runtime.h"
#include "engine/platform/material.h"
#include "engine/render/renderer.h"
#include "engine/render/screenshot.h"
#include "engine/render/window.h"
#include "engine/ui/rect_transform.h"

namespace engine::test {

// One offscreen window and renderer for the whole program (shader compilation is the slow part).
// Pictures are saved under the build folder as artifacts of the run.
class RenderTest : public ::testing::Test {
public:
    static constexpr int kWidth = 640;
    static constexpr int kHeight = 360;

    static void SetUpTestSuite();
    static void TearDownTestSuite();

protected:
    void SetUp() override;

    // Draws one frame of the runtime and reads it back; saved as <name>.png.
    Picture render(Runtime& rt, const std::string& name);
    static std::filesystem::path artifactDir();
    static Window& window() { return *window_; }
    // What the last frame drawn by render() cost.
    static const RenderStats& lastStats() { return renderer_->stats(); }
    // The next render() starts from a cleared screen.
    static void forgetScreen() { renderer_->forgetScreen(); }

private:
    static std::unique_ptr<Window> window_;
    static std::unique_ptr<Renderer> renderer_;
    static std::string windowError_;
    static std::string rendererError_;
};

// Pixel measures over a region of a picture (top-left origin, pixels).
struct Region {
    int x0, y0, x1, y1; // half-open
};
Vec3 meanColor(const Picture& p, Region r);
float meanLuma(const Picture& p, Region r);
int countPixels(const Picture& p, Region r, bool (*test)(const uint8_t* rgba));
// Mean absolute channel difference of two pictures over a region, 0..255.
float difference(const Picture& a, const Picture& b, Region r);
// The picture region covered by a screen rectangle (bottom-left origin).
Region regionOf(const Rect& screenRect, int pictureHeight);

// A small town: a ground plane, a few boxes, a chase-like camera, day or night light and sky, and
// a HUD canvas (1280×720 reference) with a dark panel holding a white label.
struct TownScene {
    explicit TownScene(bool night);

    Runtime rt;
    Scene* scene = nullptr;
    GameObject* canvas = nullptr;
    GameObject* panel = nullptr;
    GameObject* label = nullptr;
    std::shared_ptr<Material> sky;

    GameObject& uiObject(const std::string& name, GameObject& parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot,
                         Vec2 position, Vec2 size);
    static RectTransform& rect(GameObject& o) { return static_cast<RectTransform&>(o.transform()); }
};

} // namespace engine::test
