/*
 * Tests how several scene lightings share one set of render settings: the last one enabled shows,
 * and when it goes the settings return to the one before, down to what they held at the start. The
 * fixture prepares three inactive lightings over a preset, tests switch them on and off through
 * set(), and showing() turns the settings back into an index to compare. Later tests cover a
 * runtime that starts without settings and two sky material files, read through skyLookOf().
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/graphics/scene_lighting.h"
#include "engine/graphics/sky_look.h"
#include "engine/platform/material.h"
#include "engine/platform/render_settings.h"

namespace engine {
namespace {

// Three lightings (as three scenes loaded on top of each other would bring) over settings that
// already held a sky of their own.
class SceneLightingTest : public ::testing::Test {
protected:
    void SetUp() override {
        rt.service<RenderSettings>().skybox = preset;
        rt.service<RenderSettings>().ambientLight = {0.3f, 0.3f, 0.3f, 1};
        rt.service<RenderSettings>().mapLight = kPresetMapLight;
        for (int i = 0; i < 3; ++i) {
            GameObject& o = rt.createScene("scene" + std::to_string(i)).createObject("Lighting");
            // Inactive while its fields are filled, so that nothing reaches the settings until a
            // test switches it on.
            o.setActive(false);
            auto& l = o.addComponent<SceneLighting>();
            l.skybox = std::make_shared<Material>("sky" + std::to_string(i));
            // Red here and green in mapLight follow the index, so the three lightings differ in
            // both colours: lighting 2 has ambient red 0.2 and map green 0.2. A lighting applied
            // by halves then shows up as -2.
            l.ambientColor = {0.1f * static_cast<float>(i), 0.05f, 0.2f, 1};
            l.mapLight = {0.6f, 0.1f * static_cast<float>(i), 0.9f, 1};
            lightings.push_back(&l);
        }
    }

    // Which lighting the settings show: 0..2, -1 for the preset, -2 for a mix of two.
    int showing() {
        const RenderSettings& s = rt.service<RenderSettings>();
        if (s.skybox == preset)
            return s.ambientLight == Color{0.3f, 0.3f, 0.3f, 1} && s.mapLight == kPresetMapLight ? -1 : -2;
        for (int i = 0; i < 3; ++i)
            if (s.skybox == lightings[i]->skybox)
                return s.ambientLight == lightings[i]->ambientColor && s.mapLight == lightings[i]->mapLight ? i : -2;
        return -2;
    }
    void set(int i, bool active) { lightings[i]->gameObject().setActive(active); }

    static constexpr Color kPresetMapLight{0.4f, 0.4f, 0.4f, 1};
    Runtime rt;
    std::shared_ptr<Material> preset = std::make_shared<Material>("preset");
    // Not owned: the components live in the runtime's scenes, and an entry dangles once its object
    // is destroyed.
    std::vector<SceneLighting*> lightings;
};

struct Move {
    int lighting;
    bool active;
    int showing; // afterwards
};

struct StackCase {
    const char* name;
    std::vector<Move> moves;
};
void PrintTo(const StackCase& c, std::ostream* os) { *os << c.name; }

// WithParamInterface adds the parameter without a second testing::Test base, which TestWithParam
// would bring.
class SceneLightingStack : public SceneLightingTest, public ::testing::WithParamInterface<StackCase> {};

TEST_P(SceneLightingStack, TheLastEnabledShowsAndGoingAwayBringsBackTheOneBefore) {
    int step = 0;
    for (const Move& m : GetParam().moves) {
        set(m.lighting, m.active);
        EXPECT_EQ(showing(), m.showing) << "after move " << step << ": lighting " << m.lighting << (m.active ? " on" : " off");
        ++step;
    }
}

// In MiddleGoes lighting 1 leaves while 2 shows, so when 2 goes the settings drop straight to 0,
// and then to the preset (-1).
INSTANTIATE_TEST_SUITE_P(
    Orders, SceneLightingStack,
    ::testing::Values(
        StackCase{"OneOnAndOff", {{0, true, 0}, {0, false, -1}}},
        StackCase{"LastOnTopFirstOff", {{0, true, 0}, {1, true, 1}, {1, false, 0}, {0, false, -1}}},
        // The one underneath going first changes nothing shown, and is not brought back later.
        StackCase{"UnderneathGoesFirst", {{0, true, 0}, {1, true, 1}, {0, false, 1}, {1, false, -1}}},
        StackCase{"MiddleGoes", {{0, true, 0}, {1, true, 1}, {2, true, 2}, {1, false, 2}, {2, false, 0}, {0, false, -1}}},
        // Enabled again it goes on top; the base is what was there before the first of a new run.
        StackCase{"OnAgainGoesOnTop", {{0, true, 0}, {1, true, 1}, {0, false, 1}, {0, true, 0}, {0, false, 1}, {1, false, -1}}}),
    [](const ::testing::TestParamInfo<StackCase>& info) { return std::string(info.param.name); });

TEST_F(SceneLightingTest, DestroyingOrUnloadingTheOneShowingBringsBackTheOneBefore) {
    set(0, true);
    set(1, true);
    set(2, true);
    // Destroyed from the top down: showing() searches from index 0 and stops at the match, so it
    // does not reach the pointer of a lighting already gone.
    rt.destroy(lightings[2]->gameObject());
    rt.step(1);
    EXPECT_EQ(showing(), 1);
    rt.destroy(*lightings[1]);
    rt.step(1);
    EXPECT_EQ(showing(), 0);
    rt.destroy(lightings[0]->gameObject());
    rt.step(1);
    EXPECT_EQ(showing(), -1);
}

TEST_F(SceneLightingTest, ADisabledComponentOnAnActiveObjectLetsGo) {
    set(0, true);
    set(1, true);
    lightings[1]->setEnabled(false);
    EXPECT_EQ(showing(), 0);
    lightings[1]->setEnabled(true);
    EXPECT_EQ(showing(), 1);
}

TEST(SceneLightingOnItsOwn, MakesTheSettingsOnARuntimeThatHadNone) {
    Runtime rt;
    GameObject& o = rt.createScene("night").createObject("Lighting");
    o.setActive(false);
    auto& l = o.addComponent<SceneLighting>();
    l.skybox = std::make_shared<Material>("night");
    l.skybox->setColor("_TopColor", {0.02f, 0.03f, 0.1f, 1});
    l.ambientColor = {0.1f, 0.11f, 0.18f, 1};
    o.setActive(true);
    // Looked up with findService, so that the check does not itself ask for settings to be made.
    ASSERT_NE(rt.findService<RenderSettings>(), nullptr);
    EXPECT_EQ(currentSky(rt).top, (Color{0.02f, 0.03f, 0.1f, 1}));
    EXPECT_EQ(rt.findService<RenderSettings>()->ambientLight, l.ambientColor);
    o.setActive(false);
    // The settings outlive the lighting, but their sky returns to null, and the look falls back to
    // the default SkyLook.
    EXPECT_EQ(rt.findService<RenderSettings>()->skybox, nullptr);
    EXPECT_EQ(currentSky(rt).top, SkyLook{}.top);
}

// Returns null when loading fails, after recording the loader's message, so callers must assert
// before they dereference.
std::shared_ptr<Material> skyFile(const char* name) {
    std::string error;
    auto m = loadMaterial(std::string(COACHLINE_SOURCE_DIR "/assets/materials/") + name, error);
    EXPECT_TRUE(m) << error;
    return m;
}

// Perceived brightness with the Rec. 601 weights; they add up to 1, so white gives 1.
float luma(const Color& c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b; }

TEST(SkyFiles, TheDaySkyIsTheBuiltInOneAndTheNightSkyIsDarkAndStarry) {
    auto dayFile = skyFile("sky_day.json");
    auto nightFile = skyFile("sky_night.json");
    ASSERT_TRUE(dayFile && nightFile);
    SkyLook builtIn;
    SkyLook day = skyLookOf(dayFile.get());
    EXPECT_EQ(day.top, builtIn.top);
    EXPECT_EQ(day.horizon, builtIn.horizon);
    EXPECT_EQ(day.ground, builtIn.ground);
    EXPECT_FLOAT_EQ(day.clouds, builtIn.clouds);
    EXPECT_FLOAT_EQ(day.stars, builtIn.stars);

    SkyLook night = skyLookOf(nightFile.get());
    // Compared by brightness, so the night colours may change in hue as long as they stay below a
    // fifth of the day's.
    EXPECT_LT(luma(night.top), luma(day.top) * 0.2f);
    EXPECT_LT(luma(night.horizon), luma(day.horizon) * 0.2f);
    EXPECT_LT(luma(night.ground), luma(day.ground) * 0.2f);
    EXPECT_GT(night.top.b, night.top.r) << "dark blue, not black or grey";
    EXPECT_GT(night.horizon.b, night.horizon.r);
    EXPECT_FLOAT_EQ(night.clouds, 0);
    EXPECT_FLOAT_EQ(night.stars, 1);
    for (auto* m : {dayFile.get(), nightFile.get()}) EXPECT_TRUE(m->hasFloat("_Rotation")) << m->path() << " turns";
}

} // namespace
} // namespace engine
