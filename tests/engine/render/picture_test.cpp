#include <gtest/gtest.h>

#include <stb_image.h>
#include <stb_image_write.h>

#include <set>
#include <string>
#include <vector>

#include "engine/graphics/camera.h"
#include "engine/graphics/light.h"
#include "engine/graphics/minimap.h"
#include "engine/graphics/shape.h"
#include "engine/graphics/sprite_renderer.h"
#include "engine/graphics/sky_look.h"
#include "engine/platform/render_settings.h"
#include "engine/render/minimap_views.h"
#include "engine/render/text_cache.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_group.h"
#include "render_fixture.h"

namespace engine::test {
namespace {

constexpr Region kTopMiddle{260, 2, 380, 30};  // above the horizon, clear of the HUD panel
constexpr Region kBottom{200, 330, 440, 358};   // ground just ahead of the camera
constexpr Region kWhole{0, 0, RenderTest::kWidth, RenderTest::kHeight};

bool bright(const uint8_t* c) { return c[0] > 200 && c[1] > 200 && c[2] > 200; }
bool reddish(const uint8_t* c) { return c[0] > 150 && c[1] < 80 && c[2] < 80; }
bool magenta(const uint8_t* c) { return c[0] > 150 && c[1] < 80 && c[2] > 150; }
bool yellowish(const uint8_t* c) { return c[0] > 180 && c[1] > 160 && c[2] < 90; }
bool greenish(const uint8_t* c) { return c[0] < 80 && c[1] > 150 && c[2] < 80; }
bool bluish(const uint8_t* c) { return c[0] < 80 && c[1] < 80 && c[2] > 150; }

Region panelRegion(TownScene& town) {
    return regionOf(TownScene::rect(*town.panel).screenRect({RenderTest::kWidth, RenderTest::kHeight}), RenderTest::kHeight);
}

class Pictures : public RenderTest {};

TEST_F(Pictures, DayTownShowsSkyAboveGroundBelowAndTheHudLabel) {
    TownScene town(false);
    Picture p = render(town.rt, "day_town");

    std::set<uint32_t> colours;
    for (int y = 0; y < p.height; y += 4)
        for (int x = 0; x < p.width; x += 4) {
            const uint8_t* c = p.at(x, y);
            colours.insert((c[0] >> 4) << 8 | (c[1] >> 4) << 4 | (c[2] >> 4));
        }
    EXPECT_GT(colours.size(), 8u) << "not a blank picture";

    Vec3 sky = meanColor(p, kTopMiddle);
    EXPECT_GT(sky.b, 150);
    EXPECT_GT(sky.b, sky.r + 30) << "a blue sky in the upper part";
    Vec3 ground = meanColor(p, kBottom);
    EXPECT_GT(ground.g, ground.r + 30);
    EXPECT_GT(ground.g, ground.b + 30) << "green ground in the lower part";

    Region panel = panelRegion(town);
    ASSERT_LT(panel.x0, panel.x1);
    int lit = countPixels(p, panel, bright);
    EXPECT_GT(lit, 150) << "the label's white glyphs are drawn inside its panel";
    Region corner{panel.x0 + 1, panel.y0 + 1, panel.x0 + 12, panel.y0 + 6};
    EXPECT_LT(meanLuma(p, corner), 40) << "the panel itself stays dark around the label";
    Region besidePanel{panel.x1 + 5, panel.y0, panel.x1 + 60, panel.y1};
    EXPECT_EQ(countPixels(p, besidePanel, bright), 0) << "no glyphs outside the label";
}

// A lowered render scale draws the town at fewer pixels and stretches it onto the screen; the HUD
// over it stays at the screen's own resolution, pixel for pixel.
TEST_F(Pictures, ScaledViewKeepsThePictureAndTheHudAtFullResolution) {
    TownScene town(false);
    forgetScreen();
    Picture full = render(town.rt, "scale_full");
    RendererOptions options;
    options.assetRoot = COACHLINE_SOURCE_DIR "/assets";
    options.renderScale = RenderScale::fixed(0.6f);
    std::string error;
    auto scaled = Renderer::create(options, error);
    ASSERT_TRUE(scaled) << error;
    EXPECT_FLOAT_EQ(scaled->renderScale().value(), 0.6f);
    Picture low;
    for (int frame = 0; frame < 2; ++frame) { // the second carries on from the first's buffers
        scaled->draw(town.rt, kWidth, kHeight);
        low = readFramebuffer(kWidth, kHeight);
    }
    ASSERT_TRUE(writePng(low, (artifactDir() / "scale_60.png").string(), error)) << error;
    forgetScreen();

    Region panel = panelRegion(town);
    EXPECT_LT(difference(full, low, panel), 0.5f) << "the HUD is drawn at full resolution";
    EXPECT_EQ(countPixels(low, panel, bright), countPixels(full, panel, bright));
    for (Region r : {kTopMiddle, kBottom}) {
        Vec3 a = meanColor(full, r), b = meanColor(low, r);
        EXPECT_NEAR(a.r, b.r, 4);
        EXPECT_NEAR(a.g, b.g, 4);
        EXPECT_NEAR(a.b, b.b, 4);
    }
    float whole = difference(full, low, kWhole);
    EXPECT_GT(whole, 0.05f) << "the town was drawn at the lower resolution: its edges soften";
    EXPECT_LT(whole, 6.0f) << "but it is the same picture";
}

// A renderer that follows the graphics setting takes a new scale up on the next frame and tells
// back the scale it draws at; one given a scale for the run keeps it whatever the setting says.
TEST_F(Pictures, TheRenderScaleFollowsTheSettingAndIsToldBack) {
    TownScene town(false);
    auto& settings = town.rt.service<RenderSettings>();
    RendererOptions options;
    options.assetRoot = COACHLINE_SOURCE_DIR "/assets";
    options.followSettings = true;
    std::string error;
    auto following = Renderer::create(options, error);
    ASSERT_TRUE(following) << error;
    struct Case {
        float setting;
        float drawnAt;
        bool automatic;
    };
    for (Case c : {Case{0.8f, 0.8f, false}, Case{0, 1, true}, Case{0.6f, 0.6f, false}, Case{1, 1, false}}) {
        SCOPED_TRACE(c.setting);
        settings.renderScale = c.setting;
        following->draw(town.rt, kWidth, kHeight);
        EXPECT_FLOAT_EQ(following->renderScale().value(), c.drawnAt);
        EXPECT_EQ(following->renderScale().isAutomatic(), c.automatic);
        EXPECT_FLOAT_EQ(settings.renderScaleInUse, c.drawnAt);
    }
    options.followSettings = false;
    options.renderScale = RenderScale::fixed(0.7f);
    auto fixed = Renderer::create(options, error);
    ASSERT_TRUE(fixed) << error;
    settings.renderScale = 0;
    fixed->draw(town.rt, kWidth, kHeight);
    EXPECT_FLOAT_EQ(fixed->renderScale().value(), 0.7f);
    EXPECT_FLOAT_EQ(settings.renderScaleInUse, 0.7f);
    forgetScreen();
}

// Rows of a region that hold a bright pixel: how tall the label's glyphs stand.
int brightRows(const Picture& p, Region r) {
    int rows = 0;
    for (int y = r.y0; y < r.y1; ++y) rows += countPixels(p, {r.x0, y, r.x1, y + 1}, bright) > 0;
    return rows;
}

// The player's larger text: a label with room grows by the whole factor; one that would then
// need another line or run out of its box grows only as far as it still fits, and never spills.
TEST_F(Pictures, LargerTextGrowsOnlyAsFarAsItsLabelHolds) {
    struct Case {
        const char* text;
        bool roomy;
    };
    for (Case c : {Case{"SPEED 42", true}, Case{"SPEED 4242", false}}) {
        SCOPED_TRACE(c.text);
        TownScene town(false);
        town.label->getComponent<Text>()->setText(c.text);
        Region panel = panelRegion(town);
        Region around{std::max(panel.x0 - 40, 0), std::max(panel.y0 - 40, 0), panel.x1 + 40, panel.y1 + 40};
        Picture normal = render(town.rt, std::string("text_100_") + (c.roomy ? "roomy" : "tight"));
        town.rt.service<RenderSettings>().textScale = 1.3f;
        Picture larger = render(town.rt, std::string("text_130_") + (c.roomy ? "roomy" : "tight"));
        int outside = countPixels(larger, around, bright) - countPixels(larger, panel, bright);
        EXPECT_EQ(outside, 0) << "nothing of the label outside its box";
        float growth = static_cast<float>(brightRows(larger, panel)) / static_cast<float>(brightRows(normal, panel));
        if (c.roomy) EXPECT_NEAR(growth, 1.3f, 0.12f) << "the whole factor";
        else {
            EXPECT_GE(growth, 1.0f) << "never smaller than it asks";
            EXPECT_LT(growth, 1.25f) << "one line, grown only as far as it fits";
        }
    }
}

// A label with a smallest size (the coin counter's number) is drawn as large as its box holds,
// down to that size, instead of running out of the box; one that fits keeps its size, and one
// without a smallest size keeps its size whatever it holds.
TEST_F(Pictures, ALabelWithASmallestSizeShrinksToItsBox) {
    struct Case {
        const char* text;
        int minFontSize;
        bool spills;
        bool smaller;
    };
    const Case cases[] = {
        {"12345678901234", 0, true, false},
        {"12345678901234", 28, false, true},
        {"1234", 28, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " down to " + std::to_string(c.minFontSize));
        TownScene town(false);
        Text& label = *town.label->getComponent<Text>();
        label.setText(c.text);
        Region panel = panelRegion(town);
        Region around{std::max(panel.x0 - 60, 0), std::max(panel.y0 - 40, 0), panel.x1 + 60, panel.y1 + 40};
        Picture own = render(town.rt, "shrink_own");
        label.setMinFontSize(c.minFontSize);
        Picture shown = render(town.rt, "shrink_" + std::to_string(c.minFontSize) + "_" + std::to_string(label.text().size()));
        int outside = countPixels(shown, around, bright) - countPixels(shown, panel, bright);
        if (c.spills) EXPECT_GT(outside, 0) << "runs out of its box";
        else EXPECT_EQ(outside, 0) << "nothing outside its box";
        if (c.smaller) EXPECT_LT(brightRows(shown, around), brightRows(own, around)) << "drawn smaller";
        else EXPECT_EQ(brightRows(shown, around), brightRows(own, around)) << "its own size";
    }
}

// Fitting tries several sizes; the cache keeps only the one shown, searched once, and lets go of
// a label's old texts and their fitted sizes once they stop showing.
TEST_F(Pictures, FittedTextKeepsOnlyTheLayoutItShows) {
    constexpr int kBase = 20, kWanted = 26, kWrap = 160, kRoom = 36;
    const std::string font = "fonts/DejaVuSans.ttf";
    struct Case {
        const char* text;
        bool roomy;
    };
    for (Case c : {Case{"SPEED", true}, Case{"SPEED 424242", false}}) {
        SCOPED_TRACE(c.text);
        TextCache plain(COACHLINE_SOURCE_DIR "/assets");
        const TextLayout* wanted = plain.layout(font, kWanted, c.text, false, kWrap, 0);
        ASSERT_NE(wanted, nullptr);
        const int wantedHeight = wanted->height;
        TextCache cache(COACHLINE_SOURCE_DIR "/assets");
        const TextLayout* shown = nullptr;
        for (int frame = 0; frame < 400; ++frame) {
            shown = cache.fitted(font, kBase, kWanted, c.text, false, kWrap, 0, kRoom);
            cache.endFrame();
            if (frame == 0) {
                EXPECT_EQ(cache.kept(), 2u) << "one layout and its size: the sizes tried are only measured";
            }
        }
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(cache.kept(), 2u) << "the sizes tried are not kept";
        EXPECT_LE(shown->height, kRoom);
        if (c.roomy) EXPECT_EQ(shown->height, wantedHeight) << "room for the whole size";
        else EXPECT_LT(shown->height, wantedHeight) << "the whole size would need a second line";

        for (int speed = 0; speed < 100; ++speed) {
            cache.fitted(font, kBase, kWanted, "SPEED " + std::to_string(speed), false, kWrap, 0, kRoom);
            cache.endFrame();
        }
        for (int frame = 0; frame < 400; ++frame) {
            cache.fitted(font, kBase, kWanted, c.text, false, kWrap, 0, kRoom);
            cache.endFrame();
        }
        EXPECT_EQ(cache.kept(), 2u) << "texts no longer shown, and their sizes, are let go";
        EXPECT_EQ(cache.fontsOpen(), 0u) << "nothing has been laid out for a while: no font stays open";
    }
}

// A centred label's lines come out as even as they can in as many lines, so its last word does
// not stand alone under a full line; a left-aligned one fills each line before the next.
TEST_F(Pictures, CentredTextBalancesItsLines) {
    constexpr int kSize = 32, kWrap = 600;
    const std::string text = "All aboard! Drive on to the finish line.";
    struct Case {
        int alignment;
        bool balanced;
    };
    for (Case c : {Case{4, true}, Case{3, false}}) {
        SCOPED_TRACE(c.alignment);
        TextCache cache(COACHLINE_SOURCE_DIR "/assets");
        const TextLayout* layout = cache.layout("fonts/DejaVuSans.ttf", kSize, text, false, kWrap, c.alignment);
        ASSERT_NE(layout, nullptr);
        ASSERT_EQ(layout->runs.size(), 2u) << "two lines, one run each";
        const TextRun& first = layout->runs[0];
        const TextRun& second = layout->runs[1];
        EXPECT_LE(first.width, kWrap);
        EXPECT_EQ(layout->width, kWrap) << "placed in the whole wrap width either way";
        float evenness = static_cast<float>(second.width) / static_cast<float>(first.width);
        if (c.balanced) {
            EXPECT_GT(evenness, 0.6f) << "lines of a like length";
            EXPECT_LT(std::abs(first.x + first.width / 2 - kWrap / 2), 4) << "centred in the wrap width";
        } else {
            EXPECT_LT(evenness, 0.3f) << "the first line as full as it goes";
        }
    }
}

TEST_F(Pictures, NightIsDarkerAndHeadlightsLightTheRoadAhead) {
    TownScene day(false);
    TownScene night(true);
    Picture dayPicture = render(day.rt, "day_reference");
    Picture nightPicture = render(night.rt, "night_unlit");
    EXPECT_LT(meanLuma(nightPicture, kWhole), meanLuma(dayPicture, kWhole) * 0.5f);
    EXPECT_LT(meanLuma(nightPicture, kTopMiddle), 40) << "a dark night sky";

    GameObject& lamp = night.scene->createObject("Headlight");
    Light& spot = lamp.addComponent<Light>();
    spot.type = LightType::Spot;
    spot.color = {1, 0.95f, 0.8f, 1};
    spot.intensity = 3;
    spot.range = 30;
    spot.spotAngle = 50;
    lamp.transform().setPosition({0, 1.5f, -8});
    lamp.transform().setEulerAngles({20, 0, 0});
    Picture lit = render(night.rt, "night_headlights");
    Region roadAhead{260, 230, 380, 290};
    EXPECT_GT(meanLuma(lit, roadAhead), meanLuma(nightPicture, roadAhead) + 30) << "the road ahead is lit";
    Region roadside{10, 230, 100, 290};
    EXPECT_NEAR(meanLuma(lit, roadside), meanLuma(nightPicture, roadside), 2) << "outside the beam stays dark";
    EXPECT_NEAR(meanLuma(lit, kTopMiddle), meanLuma(nightPicture, kTopMiddle), 2) << "the sky is not lit";
    // The town and the beam are the same on both sides of the road: so must the pool of light be,
    // without the slant of light worked out at the corners of triangles.
    double mirrored = 0;
    int count = 0;
    for (int y = 200; y < RenderTest::kHeight; ++y)
        for (int x = 0; x < RenderTest::kWidth / 2; ++x, ++count)
            for (int c = 0; c < 3; ++c) mirrored += std::abs(lit.at(x, y)[c] - lit.at(RenderTest::kWidth - 1 - x, y)[c]) / 3.0;
    EXPECT_LT(mirrored / count, 0.5) << "the left of the pool differs from its right";
}

TEST_F(Pictures, HeadlightsKeepTheirPlaceAmongManyLamps) {
    TownScene night(true);
    Region roadAhead{260, 230, 380, 290};
    Picture dark = render(night.rt, "night_lamps_reference");
    // More lamps than are shaded per pixel, all reaching nearer the camera than the headlight.
    for (int i = 0; i < 6; ++i) {
        GameObject& lamp = night.scene->createObject("StreetLight" + std::to_string(i));
        Light& l = lamp.addComponent<Light>();
        l.type = LightType::Point;
        l.intensity = 0.02f;
        l.range = 80;
        lamp.transform().setPosition({i % 2 ? -30.0f : 30.0f, 1, -12.0f + static_cast<float>(i)});
    }
    GameObject& head = night.scene->createObject("Headlight");
    Light& spot = head.addComponent<Light>();
    spot.type = LightType::Spot;
    spot.intensity = 3;
    spot.range = 30;
    spot.spotAngle = 50;
    head.transform().setPosition({0, 1.5f, -8});
    head.transform().setEulerAngles({20, 0, 0});
    Picture lit = render(night.rt, "night_many_lamps");
    EXPECT_GT(meanLuma(lit, roadAhead), meanLuma(dark, roadAhead) + 30) << "the headlight still lights the road";
}

// A town first drawn with no lamp lit per vertex is baked without its ground grid; the first street
// lamp to come on must light the ground all the same, as in a town that had the lamp from the start.
TEST_F(Pictures, AStreetLampLitLaterLightsTheGroundAsOneLitFromTheStart) {
    auto streetLamp = [](TownScene& town) {
        GameObject& lamp = town.scene->createObject("StreetLight");
        Light& l = lamp.addComponent<Light>();
        l.type = LightType::Point;
        l.intensity = 4;
        l.range = 15;
        lamp.transform().setPosition({0, 3, -12});
    };
    // The ground in a material of its own, whose colour changes without a new bake.
    auto paintGround = [](TownScene& town, const Color& color) {
        auto paint = std::make_shared<Material>("materials/ground.json");
        paint->setColor(color);
        town.scene->find("Ground")->getComponent<Shape>()->material = paint;
        return paint;
    };
    const Color grass{0.30f, 0.62f, 0.25f, 1}, sand{0.8f, 0.7f, 0.3f, 1};
    // One town drawn unlit, then with its lamp, then with its ground repainted: the renderer keeps
    // its bake and its grids throughout (a second town drawn in between would be baked afresh).
    TownScene later(true);
    auto laterGround = paintGround(later, grass);
    Picture unlit = render(later.rt, "night_before_lamp");
    streetLamp(later);
    Picture lit = render(later.rt, "night_lamp_lit_later");
    laterGround->setColor(sand);
    Picture repainted = render(later.rt, "night_lamp_ground_repainted");
    TownScene fromStart(true);
    paintGround(fromStart, grass);
    streetLamp(fromStart);
    Picture reference = render(fromStart.rt, "night_lamp_from_start");
    TownScene sandy(true);
    paintGround(sandy, sand);
    streetLamp(sandy);
    Picture sandyReference = render(sandy.rt, "night_lamp_sandy_from_start");
    Region underLamp{260, 230, 380, 290};
    EXPECT_GT(meanLuma(lit, underLamp), meanLuma(unlit, underLamp) + 20) << "the lamp lights the ground";
    EXPECT_LT(difference(lit, reference, kWhole), 0.5f) << "the same town, whenever its lamp came on";
    EXPECT_GT(difference(repainted, lit, underLamp), 5) << "the new colour shows under the lamp";
    EXPECT_LT(difference(repainted, sandyReference, kWhole), 0.5f) << "as in a town of that colour from the start";
}

// Looking down into empty air far from the town: the sky's ground colour everywhere well below the
// horizon, where the dome ends and the view is only cleared, and the sky above it.
TEST_F(Pictures, BelowTheHorizonTheSkyIsItsGroundColour) {
    TownScene town(false);
    GameObject& eye = town.scene->createObject("HighCamera");
    Camera& cam = eye.addComponent<Camera>();
    cam.depth = 5;
    eye.transform().setPosition({5000, 300, 0});
    eye.transform().setEulerAngles({60, 0, 0});
    Vec3 ground = Vec3(currentSky(town.rt).ground.r, currentSky(town.rt).ground.g, currentSky(town.rt).ground.b) * 255.0f;
    Picture down = render(town.rt, "sky_below_horizon");
    Vec3 seen = meanColor(down, {0, 100, RenderTest::kWidth, RenderTest::kHeight});
    EXPECT_LT(glm::length(seen - ground), 6) << "straight down";
    eye.transform().setEulerAngles({8, 0, 0});
    Picture level = render(town.rt, "sky_at_the_horizon");
    Vec3 low = meanColor(level, {0, RenderTest::kHeight - 10, RenderTest::kWidth, RenderTest::kHeight});
    Vec3 high = meanColor(level, {0, 0, RenderTest::kWidth, 10});
    EXPECT_LT(glm::length(low - ground), 6) << "the bottom edge, far below the horizon";
    EXPECT_GT(glm::length(high - ground), 30) << "the top edge, above the horizon, is sky";
}

TEST_F(Pictures, SkyTurnsWithItsRotationProperty) {
    TownScene town(false);
    town.sky->setFloat("_Clouds", 1);
    Picture before = render(town.rt, "sky_rotation_0");
    town.sky->setFloat("_Rotation", 90);
    Picture after = render(town.rt, "sky_rotation_90");
    Region skyBand{0, 40, RenderTest::kWidth, 150};
    EXPECT_GT(difference(before, after, skyBand), 2) << "clouds moved";
    EXPECT_LT(difference(before, after, kBottom), 0.5f) << "the ground did not";
    town.sky->setFloat("_Rotation", 90 + 360);
    Picture fullTurn = render(town.rt, "sky_rotation_450");
    EXPECT_LT(difference(after, fullTurn, skyBand), 1.5f) << "a whole turn more looks the same";
}

TEST_F(Pictures, WorldRightIsScreenRightAndMovingShapesFollowTheirTransform) {
    TownScene town(false);
    GameObject& bus = town.scene->createObject("Bus");
    bus.addComponent<Shape>().color = {0.9f, 0.05f, 0.05f, 1};
    bus.transform().setLocalScale({1.5f, 1.5f, 1.5f});
    bus.transform().setPosition({3, 1, 0});
    Picture right = render(town.rt, "bus_right");
    Region leftHalf{0, 100, RenderTest::kWidth / 2, RenderTest::kHeight};
    Region rightHalf{RenderTest::kWidth / 2, 100, RenderTest::kWidth, RenderTest::kHeight};
    EXPECT_GT(countPixels(right, rightHalf, reddish), 200);
    EXPECT_EQ(countPixels(right, leftHalf, reddish), 0);
    bus.transform().setPosition({-3, 1, 0});
    Picture left = render(town.rt, "bus_left");
    EXPECT_GT(countPixels(left, leftHalf, reddish), 200);
    EXPECT_EQ(countPixels(left, rightHalf, reddish), 0);
}

// Boxes are baked into the town; round shapes up close are drawn from their shared mesh instead:
// both ways follow a shared material and leave with their shape.
TEST_F(Pictures, StaticShapesFollowTheirSetAndTheirSharedMaterial) {
    struct Kind {
        MeshKind mesh;
        const char* name;
    };
    for (Kind kind : {Kind{MeshKind::Box, "box"}, Kind{MeshKind::Sphere, "sphere"}, Kind{MeshKind::Cylinder, "cylinder"},
                      Kind{MeshKind::Capsule, "capsule"}}) {
        SCOPED_TRACE(kind.name);
        TownScene town(false);
        auto paint = std::make_shared<Material>("materials/depot.json");
        paint->setColor({0.9f, 0.05f, 0.05f, 1});
        GameObject& depot = town.scene->createObject("Depot");
        Shape& s = depot.addComponent<Shape>();
        s.mesh = kind.mesh;
        s.material = paint;
        depot.transform().setPosition({0, 1, 0});
        depot.transform().setLocalScale({2, 2, 2});
        s.setStatic(true);
        std::string name = std::string("static_") + kind.name;
        Region middle{0, 0, RenderTest::kWidth, RenderTest::kHeight};
        EXPECT_GT(countPixels(render(town.rt, name + "_red"), middle, reddish), 500);
        paint->setColor({0.9f, 0.05f, 0.9f, 1});
        Picture repainted = render(town.rt, name + "_repainted");
        EXPECT_EQ(countPixels(repainted, middle, reddish), 0);
        EXPECT_GT(countPixels(repainted, middle, magenta), 500) << "a shared material's new colour shows";
        depot.setActive(false);
        EXPECT_EQ(countPixels(render(town.rt, name + "_removed"), middle, magenta), 0) << "an inactive shape is gone";
    }
}

// A red ball on its own in empty air, straight ahead of a camera of its own; static as a town's
// trees are. The ball is made as large as its distance, so it looks the same size from anywhere.
struct BallView {
    TownScene town{false};
    GameObject* ball = nullptr;

    void place(float distance) {
        if (ball) ball->setActive(false);
        ball = &town.scene->createObject("Ball");
        Shape& s = ball->addComponent<Shape>();
        s.mesh = MeshKind::Sphere;
        s.color = {0.9f, 0.05f, 0.05f, 1};
        ball->transform().setPosition({1000, 50, distance});
        ball->transform().setLocalScale(Vec3(distance * 0.25f));
        s.setStatic(true);
    }
    BallView() {
        GameObject& eye = town.scene->createObject("BallCamera");
        Camera& cam = eye.addComponent<Camera>();
        cam.depth = 5;
        cam.farClipPlane = 1000;
        cam.clearFlags = CameraClear::SolidColor;
        cam.backgroundColor = {0.1f, 0.1f, 0.1f, 1};
        eye.transform().setPosition({1000, 50, 0});
    }
};

TEST_F(Pictures, FarRoundShapesAreCutCoarselyAndKeepTheirSize) {
    BallView view;
    view.place(10);
    int nearPixels = countPixels(render(view.town.rt, "ball_near"), kWhole, reddish);
    int nearTriangles = lastStats().triangles;
    ASSERT_GT(nearPixels, 1000);
    struct Far {
        float distance;
        const char* picture;
        float sizeTolerance; // the distant cut stands deep in the haze, where its outline matters less
    };
    int triangles = nearTriangles;
    for (Far far : {Far{70, "ball_middle", 0.1f}, Far{300, "ball_far", 0.2f}}) {
        SCOPED_TRACE(far.picture);
        view.place(far.distance);
        int pixels = countPixels(render(view.town.rt, far.picture), kWhole, reddish);
        EXPECT_LT(lastStats().triangles, triangles) << "farther is sent with fewer triangles";
        EXPECT_NEAR(pixels, nearPixels, nearPixels * far.sizeTolerance) << "and covers about as much of the picture";
        triangles = lastStats().triangles;
    }
}

// Static boxes, as a town's buildings are, seen by the ball camera.
GameObject& staticBox(TownScene& town, Vec3 at, Vec3 size, Color color) {
    GameObject& o = town.scene->createObject("Block");
    Shape& s = o.addComponent<Shape>();
    s.color = color;
    o.transform().setPosition(at);
    o.transform().setLocalScale(size);
    s.setStatic(true);
    return o;
}

TEST_F(Pictures, WhatIsWhollyBehindBuildingsIsNotSentAndWhatShowsThroughAGapIs) {
    BallView view;
    const Color grey{0.5f, 0.5f, 0.5f, 1};
    GameObject& wall = staticBox(view.town, {1000, 50, 30}, {60, 40, 4}, grey);
    view.place(90);
    render(view.town.rt, "behind_wall");
    int withWall = lastStats().triangles;
    wall.setActive(false);
    render(view.town.rt, "no_wall");
    int withoutWall = lastStats().triangles;
    EXPECT_LT(withWall, withoutWall) << "the ball behind the wall is left out, not only hidden by depth";
    // two buildings with an alley between them, the ball at its end
    staticBox(view.town, {985, 50, 30}, {28, 40, 4}, grey);
    staticBox(view.town, {1015, 50, 30}, {28, 40, 4}, grey);
    EXPECT_GT(countPixels(render(view.town.rt, "through_the_alley"), kWhole, reddish), 20);
}

// Two balls in one cell of the town, one of them wholly behind a building: the cell shows, yet
// only the ball beside the building is sent.
TEST_F(Pictures, AShapeWhollyBehindABuildingIsNotSentWhileItsNeighbourInTheSameCellIs) {
    BallView view;
    staticBox(view.town, {1004, 50, 60}, {8, 8, 4}, {0.5f, 0.5f, 0.5f, 1});
    auto ball = [&](Vec3 at) -> GameObject& {
        GameObject& o = view.town.scene->createObject("Ball");
        Shape& s = o.addComponent<Shape>();
        s.mesh = MeshKind::Sphere;
        s.color = {0.9f, 0.05f, 0.05f, 1};
        o.transform().setPosition(at);
        o.transform().setLocalScale(Vec3(3));
        s.setStatic(true);
        return o;
    };
    ball({1018, 50, 85});
    EXPECT_GT(countPixels(render(view.town.rt, "ball_beside_building"), kWhole, reddish), 20);
    int one = lastStats().triangles;
    GameObject& behind = ball({1004, 50, 85});
    render(view.town.rt, "ball_behind_building");
    EXPECT_EQ(lastStats().triangles, one) << "the ball behind the building is left out";
    behind.setActive(false);
    ball({1012, 50, 85});
    EXPECT_GT(countPixels(render(view.town.rt, "two_balls_beside_building"), kWhole, reddish), 40);
    EXPECT_GT(lastStats().triangles, one) << "a second ball in sight is sent";
}

// Ground under a road laid on it and under a kiosk standing on the road is left out of the bake;
// the town must look the same as when nothing is cut (the road and kiosk moving shapes, which cut
// nothing), from the chase camera's height and from above, with no gap along any edge.
TEST_F(Pictures, GroundLeftOutUnderRoadsAndBuildingsLeavesThePictureAsItWas) {
    auto lay = [](TownScene& town, bool cut) {
        GameObject& road = town.scene->createObject("Road");
        Shape& r = road.addComponent<Shape>();
        r.mesh = MeshKind::Plane;
        r.color = {0.25f, 0.25f, 0.27f, 1};
        road.transform().setPosition({1.3f, 0.02f, 20});
        road.transform().setLocalScale({0.7f, 1, 5});
        r.setStatic(cut);
        GameObject& kiosk = town.scene->createObject("Kiosk");
        Shape& k = kiosk.addComponent<Shape>();
        k.color = {0.8f, 0.3f, 0.1f, 1};
        kiosk.transform().setPosition({2.5f, 1.5f, 12});
        kiosk.transform().setLocalScale({2.5f, 3, 2.5f});
        k.setStatic(cut);
    };
    struct View {
        const char* name;
        Vec3 eye;
        Vec3 angles;
    };
    for (View view : {View{"chase", {0, 2, -10}, {5, 0, 0}}, View{"above", {1, 30, 10}, {75, 10, 0}}}) {
        SCOPED_TRACE(view.name);
        Picture pictures[2];
        for (bool cut : {false, true}) {
            TownScene town(false);
            lay(town, cut);
            GameObject* camera = town.rt.findObject("Camera");
            ASSERT_NE(camera, nullptr);
            camera->transform().setPosition(view.eye);
            camera->transform().setEulerAngles(view.angles);
            forgetScreen();
            pictures[cut] = render(town.rt, std::string("ground_") + (cut ? "cut_" : "whole_") + view.name);
        }
        int apart = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                for (int c = 0; c < 3; ++c)
                    if (std::abs(int(pictures[0].at(x, y)[c]) - int(pictures[1].at(x, y)[c])) > 24) {
                        ++apart;
                        break;
                    }
        EXPECT_LT(apart, kWidth * kHeight / 2000) << "pixels that differ";
        EXPECT_LT(difference(pictures[0], pictures[1], kWhole), 1.0f);
    }
}

// Software GL leaves the screen uncleared from frame to frame while the sky and a floor cover it
// (flipping the depth range instead). Whatever the frame before drew, each frame must be the
// picture a cleared screen would show.
struct KeptFrame {
    Vec3 busAt;
    bool bus;
    Vec3 eyeAt;
    float yaw;
};

TEST_F(Pictures, AnUnclearedScreenShowsWhatAClearedOneWould) {
    TownScene town(false);
    GameObject& bus = town.scene->createObject("Bus");
    bus.addComponent<Shape>().color = {0.9f, 0.05f, 0.05f, 1};
    bus.transform().setLocalScale({1.5f, 1.5f, 1.5f});
    Transform& eye = town.rt.findObject("Camera")->transform();
    const KeptFrame frames[] = {
        {{3, 1, 0}, true, {0, 2, -10}, 0},
        {{3, 1, 0}, false, {0, 2, -10}, 0},   // the bus gone: no trace of it may stay
        {{-3, 1, 2}, true, {0, 2.5f, -12}, 8}, // back elsewhere, and the eye moved and turned
        {{-3, 1, 2}, true, {0, 2.5f, -12}, 8}, // still: the same picture twice over
        {{0, 1, 5}, true, {1, 3, -6}, -15},
    };
    auto show = [&](const KeptFrame& f) {
        bus.setActive(f.bus);
        bus.transform().setPosition(f.busAt);
        eye.setPosition(f.eyeAt);
        eye.setEulerAngles({5, f.yaw, 0});
    };
    std::vector<Picture> kept;
    for (size_t i = 0; i < std::size(frames); ++i) {
        show(frames[i]);
        kept.push_back(render(town.rt, "kept_" + std::to_string(i)));
        if (i > 0) {
            EXPECT_EQ(lastStats().screenClears, 0) << "frame " << i << " carries on from the one before";
        }
    }
    for (size_t i = 0; i < std::size(frames); ++i) {
        show(frames[i]);
        forgetScreen();
        Picture cleared = render(town.rt, "cleared_" + std::to_string(i));
        EXPECT_EQ(lastStats().screenClears, 1);
        EXPECT_LT(difference(kept[i], cleared, kWhole), 0.2f) << "frame " << i;
        EXPECT_EQ(countPixels(kept[i], kWhole, reddish) > 200, frames[i].bus) << "frame " << i;
        EXPECT_NEAR(countPixels(kept[i], kWhole, reddish), countPixels(cleared, kWhole, reddish), 10) << "frame " << i;
    }
}

// Where something might not be covered, the screen is cleared every frame, and a shape that is
// gone leaves nothing behind.
struct ClearedView {
    const char* why;
    Vec3 eyeAt;
    float pitch;
    float groundAlpha;
};

void PrintTo(const ClearedView& view, std::ostream* out) { *out << view.why; }

class ClearedScreen : public RenderTest, public ::testing::WithParamInterface<ClearedView> {};

TEST_P(ClearedScreen, EveryFrameStartsClean) {
    const ClearedView& view = GetParam();
    TownScene town(false);
    town.rt.findObject("Ground")->getComponent<Shape>()->color.a = view.groundAlpha;
    Transform& eye = town.rt.findObject("Camera")->transform();
    eye.setPosition(view.eyeAt);
    eye.setEulerAngles({view.pitch, 0, 0});
    GameObject& marker = town.scene->createObject("Marker");
    marker.addComponent<Shape>().color = {0.9f, 0.05f, 0.9f, 1};
    marker.transform().setPosition(view.eyeAt + eye.forward() * 8.0f);
    marker.transform().setLocalScale({2, 2, 2});
    EXPECT_GT(countPixels(render(town.rt, std::string("cleared_with_marker_") + view.why), kWhole, magenta), 200);
    marker.setActive(false);
    Picture after = render(town.rt, std::string("cleared_without_marker_") + view.why);
    EXPECT_EQ(lastStats().screenClears, 1);
    EXPECT_EQ(countPixels(after, kWhole, magenta), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, ClearedScreen,
    ::testing::Values(ClearedView{"near_the_edge", {0, 2, 95}, 20, 1}, ClearedView{"high_above", {0, 40, 0}, 60, 1},
                      ClearedView{"clear_ground", {0, 2, -10}, 20, 0.5f}, ClearedView{"below_the_floor", {0, -3, -10}, -20, 1}),
    [](const auto& info) { return std::string(info.param.why); });

TEST_F(Pictures, HighestDepthCameraIsTheView) {
    TownScene town(false);
    GameObject& garage = town.scene->createObject("GarageCamera");
    Camera& cam = garage.addComponent<Camera>();
    cam.depth = 5;
    cam.clearFlags = CameraClear::SolidColor;
    cam.backgroundColor = {0.9f, 0.05f, 0.9f, 1};
    garage.transform().setPosition({0, 2, -10});
    garage.transform().setEulerAngles({-60, 0, 0}); // looking up into empty air
    EXPECT_GT(countPixels(render(town.rt, "garage_camera"), kTopMiddle, magenta), 3000);
    cam.setEnabled(false);
    EXPECT_EQ(countPixels(render(town.rt, "chase_camera"), kTopMiddle, magenta), 0);
}

// A magenta marker far from the town and a top-down map camera over it.
Camera& farMapCamera(TownScene& town) {
    GameObject& marker = town.scene->createObject("FarMarker");
    marker.addComponent<Shape>().color = {0.9f, 0.05f, 0.9f, 1};
    marker.transform().setPosition({500, 0, 500});
    marker.transform().setLocalScale({20, 1, 20});
    GameObject& mapCam = town.scene->createObject("MapCamera");
    Camera& top = mapCam.addComponent<Camera>();
    top.orthographic = true;
    top.orthographicSize = 40;
    top.clearFlags = CameraClear::SolidColor;
    mapCam.transform().setPosition({500, 100, 500});
    mapCam.transform().setEulerAngles({90, 0, 0});
    return top;
}

TEST_F(Pictures, MinimapShowsItsCameraInItsRectangleAndHidesAtZeroScale) {
    TownScene town(false);
    Camera& top = farMapCamera(town);
    top.depth = 10; // would win as the main view were it not the minimap's
    GameObject& map = town.uiObject("Minimap", *town.canvas, {1, 0}, {1, 0}, {1, 0}, {-20, 20}, {300, 300});
    map.addComponent<Minimap>().camera = &top;
    Region mapRegion = regionOf(TownScene::rect(map).screenRect({kWidth, kHeight}), kHeight);
    Picture shown = render(town.rt, "minimap_shown");
    EXPECT_GT(countPixels(shown, mapRegion, magenta), 1000);
    EXPECT_GT(meanColor(shown, kTopMiddle).b, 150) << "the chase view stays the main one";
    map.transform().setLocalScale({0, 0, 0});
    Picture hidden = render(town.rt, "minimap_hidden");
    EXPECT_EQ(countPixels(hidden, kWhole, magenta), 0);

    // Outside any canvas the map camera's own rect places it: here the top-left corner.
    map.setActive(false);
    town.scene->createObject("CornerMap").addComponent<Minimap>().camera = &top;
    top.rect = {0, 0.6f, 0.3f, 0.4f};
    Picture corner = render(town.rt, "minimap_camera_rect");
    Region topLeft{0, 0, kWidth * 3 / 10, kHeight * 4 / 10};
    Region rest{kWidth * 3 / 10 + 2, 0, kWidth, kHeight};
    EXPECT_GT(countPixels(corner, topLeft, magenta), 300);
    EXPECT_EQ(countPixels(corner, rest, magenta), 0);
}

// A map-only shape (the route line) shows on the minimap and nowhere in the driver's view, even
// from where the map camera stands; set to static it still is never baked into the town.
TEST_F(Pictures, MapOnlyShapesShowOnTheMinimapAlone) {
    for (bool isStatic : {false, true}) {
        SCOPED_TRACE(isStatic);
        TownScene town(false);
        Camera& top = farMapCamera(town);
        Shape& marker = *town.scene->find("FarMarker")->getComponent<Shape>();
        marker.gameObject().setActive(false);
        marker.mapOnly = true;
        marker.isStatic = isStatic;
        marker.gameObject().setActive(true);
        GameObject& map = town.uiObject("Minimap", *town.canvas, {1, 0}, {1, 0}, {1, 0}, {-20, 20}, {300, 300});
        map.addComponent<Minimap>().camera = &top;
        Region mapRegion = regionOf(TownScene::rect(map).screenRect({kWidth, kHeight}), kHeight);
        Picture shown = render(town.rt, "map_only_on_minimap");
        EXPECT_GT(countPixels(shown, mapRegion, magenta), 1000);

        GameObject& eye = town.scene->createObject("DriverOverMarker");
        Camera& driver = eye.addComponent<Camera>();
        driver.depth = 20;
        eye.transform().setPosition({500, 60, 500});
        eye.transform().setEulerAngles({90, 0, 0});
        map.setActive(false);
        EXPECT_EQ(countPixels(render(town.rt, "map_only_driver_view"), kWhole, magenta), 0);
    }
}

// The map's picture is kept between frames; it must still follow its camera at once, its size
// at once, and the scene within a few frames.
TEST_F(Pictures, KeptMinimapFollowsItsCameraAndSizeAtOnceAndTheSceneSoon) {
    TownScene town(false);
    Camera& top = farMapCamera(town);
    GameObject& map = town.uiObject("Minimap", *town.canvas, {1, 0}, {1, 0}, {1, 0}, {-20, 20}, {300, 300});
    map.addComponent<Minimap>().camera = &top;
    Region mapRegion = regionOf(TownScene::rect(map).screenRect({kWidth, kHeight}), kHeight);

    Picture first = render(town.rt, "kept_minimap_first");
    Picture second = render(town.rt, "kept_minimap_second");
    EXPECT_GT(countPixels(first, mapRegion, magenta), 1000);
    EXPECT_EQ(difference(first, second, mapRegion), 0) << "a kept picture is the one drawn";

    top.transform().setPosition({0, 100, 0});
    EXPECT_EQ(countPixels(render(town.rt, "kept_minimap_camera_away"), mapRegion, magenta), 0);
    top.transform().setPosition({500, 100, 500});
    EXPECT_GT(countPixels(render(town.rt, "kept_minimap_camera_back"), mapRegion, magenta), 1000);
    top.transform().setEulerAngles({90, 45, 0});
    Picture turned = render(town.rt, "kept_minimap_camera_turned");
    EXPECT_GT(difference(turned, second, mapRegion), 1) << "turning the camera redraws the map";
    top.transform().setEulerAngles({90, 0, 0});

    TownScene::rect(map).setLocalScale({0.5f, 0.5f, 1});
    Region half = regionOf(TownScene::rect(map).screenRect({kWidth, kHeight}), kHeight);
    Picture small = render(town.rt, "kept_minimap_half_size");
    EXPECT_GT(countPixels(small, half, magenta), 200);
    EXPECT_EQ(countPixels(small, kWhole, magenta), countPixels(small, half, magenta));
    TownScene::rect(map).setLocalScale({1, 1, 1});
    EXPECT_GT(countPixels(render(town.rt, "kept_minimap_full_size"), mapRegion, magenta), 1000);

    town.scene->find("FarMarker")->transform().setPosition({-500, 0, -500});
    Picture later;
    for (int64_t i = 0; i < MinimapViews::kRefreshFrames; ++i) later = render(town.rt, "kept_minimap_marker_gone");
    EXPECT_EQ(countPixels(later, kWhole, magenta), 0) << "the map shows the scene as it is within a few frames";
}

TEST_F(Pictures, BillboardSpriteShowsInTheWorld) {
    TownScene town(false);
    GameObject& badge = town.scene->createObject("Badge");
    SpriteRenderer& s = badge.addComponent<SpriteRenderer>();
    s.color = {0.9f, 0.05f, 0.05f, 1};
    s.size = 2;
    badge.transform().setPosition({0, 4, 5});
    Picture p = render(town.rt, "billboard");
    EXPECT_GT(countPixels(p, kWhole, reddish), 300);
}

TEST_F(Pictures, FilledBarsGroupAlphaAndSprites) {
    TownScene town(false);
    GameObject& bar = town.uiObject("Bar", *town.canvas, {0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 100});
    Image& fill = bar.addComponent<Image>();
    fill.setColor({1, 0.9f, 0, 1});
    fill.setImageType(ImageType::Filled);
    fill.setFillMethod(FillMethod::Horizontal);
    fill.setFillAmount(0.5f);
    Region leftQuarter{10, 170, kWidth / 4, 190};
    Region rightQuarter{kWidth * 3 / 4, 170, kWidth - 10, 190};
    Picture half = render(town.rt, "fill_half");
    EXPECT_EQ(countPixels(half, leftQuarter, yellowish), (leftQuarter.x1 - leftQuarter.x0) * 20);
    EXPECT_EQ(countPixels(half, rightQuarter, yellowish), 0);
    fill.setFillOrigin(1);
    Picture fromRight = render(town.rt, "fill_half_from_right");
    EXPECT_EQ(countPixels(fromRight, leftQuarter, yellowish), 0);
    EXPECT_GT(countPixels(fromRight, rightQuarter, yellowish), 0);

    UiGroup& group = bar.addComponent<UiGroup>();
    group.setAlpha(0);
    EXPECT_EQ(countPixels(render(town.rt, "group_hidden"), rightQuarter, yellowish), 0);
    group.setAlpha(0.5f);
    Vec3 blended = meanColor(render(town.rt, "group_half"), rightQuarter);
    Vec3 opaque = meanColor(fromRight, rightQuarter);
    EXPECT_LT(blended.r, opaque.r - 20) << "half alpha lets the scene through";

    GameObject& coin = town.uiObject("Coin", *town.canvas, {1, 1}, {1, 1}, {1, 1}, {-20, -20}, {120, 120});
    std::string error;
    auto sprite = loadSprite(COACHLINE_SOURCE_DIR "/assets/sprites/coin.png", error);
    ASSERT_TRUE(sprite) << error;
    coin.addComponent<Image>().setSprite(sprite);
    Picture withCoin = render(town.rt, "coin_sprite");
    Region coinRegion = regionOf(TownScene::rect(coin).screenRect({kWidth, kHeight}), kHeight);
    EXPECT_GT(countPixels(withCoin, coinRegion, yellowish), 200) << "the coin picture is drawn";
    Region coinCorner{coinRegion.x0, coinRegion.y0, coinRegion.x0 + 3, coinRegion.y0 + 3};
    EXPECT_GT(meanColor(withCoin, coinCorner).b, 150) << "its transparent corner shows the sky";
}

TEST_F(Pictures, SpritesAreDrawnTheRightWayUpAndTheRightWayRound) {
    // Quadrants of the file, top row first: red | green over blue | white. A flip along either axis
    // or a half turn moves every colour to another quadrant.
    constexpr int kSide = 32;
    std::vector<unsigned char> pixels(static_cast<size_t>(kSide * kSide * 4));
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            bool right = x >= kSide / 2, lower = y >= kSide / 2;
            unsigned char rgb[3] = {0, 0, 0};
            if (!lower && !right) rgb[0] = 255;
            if (!lower && right) rgb[1] = 255;
            if (lower && !right) rgb[2] = 255;
            if (lower && right) rgb[0] = rgb[1] = rgb[2] = 255;
            unsigned char* p = &pixels[static_cast<size_t>((y * kSide + x) * 4)];
            p[0] = rgb[0];
            p[1] = rgb[1];
            p[2] = rgb[2];
            p[3] = 255;
        }
    std::string path = (artifactDir() / "quadrants_source.png").string();
    ASSERT_NE(stbi_write_png(path.c_str(), kSide, kSide, 4, pixels.data(), kSide * 4), 0);

    TownScene town(false);
    GameObject& icon = town.uiObject("Icon", *town.canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 200});
    std::string error;
    auto sprite = loadSprite(path, error);
    ASSERT_TRUE(sprite) << error;
    icon.addComponent<Image>().setSprite(sprite);
    Picture picture = render(town.rt, "quadrants_sprite");
    Region r = regionOf(TownScene::rect(icon).screenRect({kWidth, kHeight}), kHeight);
    int midX = (r.x0 + r.x1) / 2, midY = (r.y0 + r.y1) / 2;
    struct Quadrant {
        const char* name;
        Region region;
        bool (*test)(const uint8_t*);
    };
    const Quadrant quadrants[] = {
        {"top left is red", {r.x0 + 4, r.y0 + 4, midX - 4, midY - 4}, reddish},
        {"top right is green", {midX + 4, r.y0 + 4, r.x1 - 4, midY - 4}, greenish},
        {"bottom left is blue", {r.x0 + 4, midY + 4, midX - 4, r.y1 - 4}, bluish},
        {"bottom right is white", {midX + 4, midY + 4, r.x1 - 4, r.y1 - 4}, bright},
    };
    for (const Quadrant& q : quadrants) {
        int area = (q.region.x1 - q.region.x0) * (q.region.y1 - q.region.y0);
        EXPECT_GT(countPixels(picture, q.region, q.test), area * 9 / 10) << q.name;
    }
}

TEST_F(Pictures, ScreenshotFileIsTheRightWayUp) {
    TownScene town(false);
    render(town.rt, "screenshot_source");
    std::string path = (artifactDir() / "window_screenshot.png").string();
    std::string error;
    ASSERT_TRUE(window().screenshot(path, error)) << error;
    int w = 0, h = 0, n = 0;
    unsigned char* pixels = stbi_load(path.c_str(), &w, &h, &n, 4);
    ASSERT_TRUE(pixels);
    EXPECT_EQ(w, kWidth);
    EXPECT_EQ(h, kHeight);
    const unsigned char* top = pixels + (static_cast<size_t>(5) * w + w / 2) * 4;
    const unsigned char* bottom = pixels + (static_cast<size_t>(h - 5) * w + w / 2) * 4;
    EXPECT_GT(top[2], top[0] + 30) << "sky at the top of the file";
    EXPECT_GT(bottom[1], bottom[2] + 30) << "ground at the bottom of the file";
    stbi_image_free(pixels);
    EXPECT_FALSE(window().screenshot("/nonexistent-folder/shot.png", error));
    EXPECT_NE(error.find("/nonexistent-folder/shot.png"), std::string::npos) << error;
}

} // namespace
} // namespace engine::test
