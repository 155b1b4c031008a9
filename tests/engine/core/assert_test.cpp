#include <gtest/gtest.h>

#include "engine/core/assert.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/runtime.h"

namespace engine {
namespace {

// A failed check stops the program with the file, the line, the condition and why, instead of
// reading through a null pointer further on.
class CheckDeathTest : public ::testing::Test {
protected:
    void SetUp() override {
#ifndef ENGINE_CHECKS
        GTEST_SKIP() << "checks are off in this build type";
#endif
        GTEST_FLAG_SET(death_test_style, "threadsafe");
    }
};

TEST_F(CheckDeathTest, NoRuntimeIsNamedWhereItIsNeeded) {
    ASSERT_EQ(Runtime::tryCurrent(), nullptr);
    EXPECT_DEATH(Runtime::current(), R"(runtime\.cpp:[0-9]+: check failed: g_current: no runtime exists)");
    EXPECT_DEATH(Random::range(0, 10), "no runtime exists");
}

TEST_F(CheckDeathTest, AHandleToAGoneObjectIsNotDereferenced) {
    Runtime rt;
    Scene& scene = rt.createScene("s");
    Ref<GameObject> bus = &scene.createObject("Bus");
    rt.destroy(*bus);
    rt.step();
    ASSERT_FALSE(bus);
    EXPECT_DEATH((void)(*bus).name(), "dereferenced a handle whose object is missing");
}

// A component that runs frames of its own from inside a frame.
class Stepper : public Component {
public:
    void update() override { gameObject().runtime().step(); }
};

TEST_F(CheckDeathTest, AFrameInsideAFrameIsStopped) {
    Runtime rt;
    rt.createScene("s").createObject("Clock").addComponent<Stepper>();
    EXPECT_DEATH(rt.step(2), "a frame was started from inside a frame");
}

TEST_F(CheckDeathTest, TheMessageIsOnlyBuiltWhenTheCheckFails) {
    int built = 0;
    auto message = [&] {
        ++built;
        return "never";
    };
    ENGINE_ASSERT(built == 0, message());
    EXPECT_EQ(built, 0);
    EXPECT_DEATH(ENGINE_ASSERT(1 + 1 == 3, "arithmetic"), R"(assert_test\.cpp:[0-9]+: check failed: 1 \+ 1 == 3: arithmetic)");
}

// The runtime of a run stays current while a shorter-lived one comes and goes.
TEST(Runtime, CurrentFallsBackToTheNewestRunLeft) {
    Runtime outer;
    {
        Runtime inner;
        EXPECT_EQ(&Runtime::current(), &inner);
    }
    EXPECT_EQ(&Runtime::current(), &outer);
    {
        Runtime a;
        auto b = std::make_unique<Runtime>();
        a.step(); // a frame makes its runtime current
        b.reset();
        EXPECT_EQ(&Runtime::current(), &a);
    }
    EXPECT_EQ(&Runtime::current(), &outer);
}

} // namespace
} // namespace engine
