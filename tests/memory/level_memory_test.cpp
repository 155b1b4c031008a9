#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/game_setup.h"
#include "engine/core/console.h"
#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "engine/scene_io/scene_files.h"
#include "engine/ui/ui_system.h"
#include "game/state/numbering.h"
#include "game/state/start_argument.h"
#include "live_bytes.h"
#include "offscreen.h"

namespace coachline {
namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 360;
constexpr int kLoads = 10;
// What the tenth load may hold beyond the second: a few kilobytes are seen, as containers that grew
// once stay grown; a town's street lamps left behind by every load are 25 kB a load.
constexpr long long kSlackBytes = 64 * 1024;

struct Mode {
    const char* name;
    const char* start;
};
void PrintTo(const Mode& c, std::ostream* os) { *os << c.name; }

class LevelMemory : public ::testing::TestWithParam<Mode> {
protected:
    static void SetUpTestSuite() {
        registerAllComponents();
        engine::Console::setEcho(false);
        engine::test::openOffscreen(kWidth, kHeight, window_, renderer_, windowError_, rendererError_);
    }
    static void TearDownTestSuite() {
        renderer_.reset();
        window_.reset();
    }
    void SetUp() override {
        if (!window_) GTEST_SKIP() << "no OpenGL context can be made here: " << windowError_;
        ASSERT_TRUE(renderer_) << rendererError_;
    }

    // The level opened, a second and a half of its start and one more drawn frame by frame; the
    // bytes are counted with the level still open.
    static long long openAndShow(engine::Runtime& rt, const std::string& start) {
        engine::Random::seed(7);
        std::string error;
        EXPECT_TRUE(game::applyStartArgument(start, error)) << error;
        EXPECT_TRUE(rt.loadSceneNow(game::kGameplayScene));
        rt.runFor(1.5);
        for (int i = 0; i < 60; ++i) {
            rt.step();
            renderer_->draw(rt, kWidth, kHeight);
        }
        return liveBytes();
    }

    static std::unique_ptr<engine::Window> window_;
    static std::unique_ptr<engine::Renderer> renderer_;
    static std::string windowError_, rendererError_;
};

std::unique_ptr<engine::Window> LevelMemory::window_;
std::unique_ptr<engine::Renderer> LevelMemory::renderer_;
std::string LevelMemory::windowError_, LevelMemory::rendererError_;

// The first load fills what lasts (shaders, fonts, pictures, sounds); from the second on, a load
// must give back all it took.
TEST_P(LevelMemory, OpeningTheSameLevelTenTimesHoldsNoMoreThanOpeningItTwice) {
    engine::Runtime rt;
    engine::SceneFiles::install(rt, COACHLINE_SOURCE_DIR "/assets");
    engine::UiSystem::of(rt).setScreenSize({kWidth, kHeight});
    std::vector<long long> live;
    for (int load = 0; load < kLoads; ++load) live.push_back(openAndShow(rt, GetParam().start));
    for (int load = 2; load < kLoads; ++load)
        EXPECT_LE(live[static_cast<size_t>(load)] - live[1], kSlackBytes)
            << "load " << load + 1 << " holds " << live[static_cast<size_t>(load)] << " bytes, the second " << live[1];
}

INSTANTIATE_TEST_SUITE_P(Modes, LevelMemory,
                         ::testing::Values(Mode{"Day", "1,1,1"}, Mode{"Night", "2,1,1"}, Mode{"Racing", "3,1,1"}),
                         [](const ::testing::TestParamInfo<Mode>& info) { return std::string(info.param.name); });

} // namespace
} // namespace coachline
