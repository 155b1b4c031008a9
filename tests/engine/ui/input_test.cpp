/*
 * Feeds key, pointer and axis changes into Input and checks what game code reads on the frames
 * that follow. Key and pointer changes wait until the next rt.step(), which turns them into held
 * states and into down and up edges that last one frame. Virtual axes set with setAxis can be read
 * at once, without a step. A test that reads an edge must therefore step exactly once after making
 * the change.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/runtime.h"
#include "engine/ui/input.h"

namespace engine::test {
namespace {

class InputTest : public ::testing::Test {
protected:
    Runtime rt;
    Scene& scene = rt.createScene("input");
    Input& input = Input::of(rt);
};

struct KeyFrame {
    bool held, down, up;
};

// The when text names the frame in a failure, since one test calls this helper several times for
// the same key.
void expectKey(const Input& input, const char* key, KeyFrame want, const char* when) {
    EXPECT_EQ(input.getKey(key), want.held) << key << " held, " << when;
    EXPECT_EQ(input.getKeyDown(key), want.down) << key << " down, " << when;
    EXPECT_EQ(input.getKeyUp(key), want.up) << key << " up, " << when;
}

TEST_F(InputTest, KeyEdgesLastExactlyOneFrame) {
    input.pressKey("h");
    expectKey(input, "h", {false, false, false}, "before the next frame");
    rt.step();
    expectKey(input, "h", {true, true, false}, "frame of the press");
    rt.step();
    expectKey(input, "h", {true, false, false}, "held");
    input.releaseKey("h");
    rt.step();
    expectKey(input, "h", {false, false, true}, "frame of the release");
    rt.step();
    expectKey(input, "h", {false, false, false}, "after");
}

TEST_F(InputTest, KeyPressedAndReleasedBetweenFramesShowsBothEdges) {
    input.pressKey("space");
    input.releaseKey("space");
    rt.step();
    // Both edges show although the key is not held when the frame starts, so a quick tap is not
    // lost.
    expectKey(input, "space", {false, true, true}, "tapped between frames");
    rt.step();
    expectKey(input, "space", {false, false, false}, "next frame");
}

TEST_F(InputTest, RepeatedPressIsOneEdgeAndNamesIgnoreCase) {
    input.pressKey("Left");
    rt.step();
    input.pressKey("LEFT"); // the window layer's key repeat
    rt.step();
    expectKey(input, "left", {true, false, false}, "repeat");
    input.releaseKey("left");
    // The second release finds the key already up and adds no further edge.
    input.releaseKey("left");
    rt.step();
    expectKey(input, "Left", {false, false, true}, "released");
}

// Game code reads the edges in its own update of the same frame.
TEST_F(InputTest, UpdateSeesEachEdgeOnce) {
    // Counts its own updates, so downFrames holds frame numbers as a component sees them.
    struct Reader : Component {
        std::vector<int> downFrames;
        int frame = 0;
        void update() override {
            ++frame;
            if (Input::current().getKeyDown("escape")) downFrames.push_back(frame);
        }
    };
    auto& reader = scene.createObject("Reader").addComponent<Reader>();
    rt.step(2);
    input.pressKey("escape");
    rt.step(3);
    // Up and down again between two frames: the key ends as it began, yet a new down edge is due.
    // Frames 1 and 2 pass before the first press, which is seen in 3; frames 4 and 5 only hold,
    // and the second press is seen in 6.
    input.releaseKey("escape");
    input.pressKey("escape");
    rt.step(2);
    EXPECT_EQ(reader.downFrames, (std::vector<int>{3, 6}));
}

TEST_F(InputTest, MouseAxesArePointerMovementPerFrame) {
    input.setPointer({100, 100}, false);
    rt.step();
    EXPECT_EQ(input.getAxis("Mouse X"), 0) << "a pointer seen for the first time has not moved";
    EXPECT_EQ(input.getAxis("Mouse Y"), 0);

    input.setPointer({104, 90}, true);
    // Movement within a frame adds up: from (100, 100) by way of (104, 90) to (110, 95) is 10 in x
    // and -5 in y.
    input.setPointer({110, 95}, true);
    rt.step();
    EXPECT_FLOAT_EQ(input.getAxis("Mouse X"), 10);
    EXPECT_FLOAT_EQ(input.getAxis("Mouse Y"), -5);
    rt.step();
    EXPECT_EQ(input.getAxis("Mouse X"), 0);
    EXPECT_EQ(input.getAxis("Mouse Y"), 0);

    input.setPointerSensitivity(0.1f);
    // 20 pixels from x 110, times the sensitivity of 0.1, gives 2.
    input.setPointer({130, 95}, true);
    rt.step();
    EXPECT_FLOAT_EQ(input.getAxis("Mouse X"), 2);

    // other pointers do not move the mouse axes
    input.setPointer({500, 500}, true, 1);
    // Two events are needed here, because the first sight of a pointer counts as no movement in
    // any case.
    input.setPointer({700, 500}, true, 1);
    rt.step();
    EXPECT_EQ(input.getAxis("Mouse X"), 0);
}

TEST_F(InputTest, PointerPressHoldReleaseEdges) {
    struct Frame {
        bool pressed, held, released;
    };
    auto expectPointer = [&](Frame want, const char* when) {
        EXPECT_EQ(input.pointerPressed(), want.pressed) << when;
        EXPECT_EQ(input.pointerHeld(), want.held) << when;
        EXPECT_EQ(input.pointerReleased(), want.released) << when;
    };
    input.setPointer({10, 20}, true);
    expectPointer({false, false, false}, "before the frame");
    rt.step();
    expectPointer({true, true, false}, "press");
    EXPECT_EQ(input.pointerPosition(), Vec2(10, 20));
    rt.step();
    expectPointer({false, true, false}, "hold");
    // One event both moves and releases the pointer, so the release frame already reports the new
    // position.
    input.setPointer({30, 40}, false);
    rt.step();
    expectPointer({false, false, true}, "release");
    EXPECT_EQ(input.pointerPosition(), Vec2(30, 40));
    ASSERT_EQ(input.pointerEvents(0).size(), 1u);
    EXPECT_EQ(input.pointerEvents(0)[0].position, Vec2(30, 40));
    rt.step();
    expectPointer({false, false, false}, "after");
    EXPECT_FALSE(input.pointerHeld(7)) << "a pointer never seen";
}

TEST_F(InputTest, KeyboardAndVirtualAxes) {
    struct Case {
        std::vector<const char*> keys;
        float horizontal, vertical;
    };
    const Case cases[] = {
        {{}, 0, 0},
        {{"right"}, 1, 0},
        {{"a"}, -1, 0},
        {{"left", "right"}, 0, 0},
        {{"w", "d"}, 1, 1},
        {{"down"}, 0, -1},
    };
    for (const Case& c : cases) {
        for (const char* k : c.keys) input.pressKey(k);
        rt.step();
        EXPECT_EQ(input.getAxis("Horizontal"), c.horizontal) << c.keys.size();
        EXPECT_EQ(input.getAxis("Vertical"), c.vertical) << c.keys.size();
        // These releases take effect in the next pass's step, together with the next case's
        // presses, so a key still counted from the old case would upset the new sum.
        for (const char* k : c.keys) input.releaseKey(k);
    }
    // Lets go of "down" from the last case; the stick value for "Horizontal" is read only while no
    // key drives that axis.
    rt.step();
    input.setAxis("Steer", -3);
    input.setAxis("Horizontal", 0.25f);
    EXPECT_EQ(input.getAxis("Steer"), -1) << "virtual axes are clamped";
    EXPECT_EQ(input.getAxis("Horizontal"), 0.25f) << "a stick stands in while no key is held";
    EXPECT_EQ(input.getAxis("Accelerate"), 0);
}

TEST_F(InputTest, ReleaseAllLetsGoOfEverything) {
    input.pressKey("up");
    input.setPointer({5, 5}, true);
    input.setAxis("Steer", 1);
    rt.step();
    // The step after this is still needed: the key and the pointer report an ordinary release edge
    // instead of just vanishing.
    input.releaseAll();
    rt.step();
    expectKey(input, "up", {false, false, true}, "after focus loss");
    EXPECT_TRUE(input.pointerReleased());
    EXPECT_FALSE(input.pointerHeld());
    EXPECT_EQ(input.getAxis("Steer"), 0);
}

} // namespace
} // namespace engine::test
