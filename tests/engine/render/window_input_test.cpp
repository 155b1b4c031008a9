/*
 * Pushes hand-made SDL events into the queue and checks what the engine's Input and Window make of
 * them. The order is the same throughout: push the event, let pollEvents() take it from the queue,
 * step the runtime where Input is to be read, then check. The window is shared by the whole suite,
 * so whatever a test sets on it must be undone.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/ui/input.h"
#include "render_fixture.h"

namespace engine::test {
namespace {

class WindowEvents : public RenderTest {
protected:
    static void key(SDL_Keycode code, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.sym = code;
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        // SDL copies the event into its queue, so the local may go out of scope.
        SDL_PushEvent(&e);
    }
    static void windowEvent(Uint8 event) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = event;
        SDL_PushEvent(&e);
    }
};

TEST_F(WindowEvents, KeysReachInputByTheirLowerCaseNames) {
    Runtime rt;
    Input& input = Input::of(rt);
    struct Case {
        SDL_Keycode code;
        const char* name;
    };
    const Case cases[] = {{SDLK_LEFT, "left"}, {SDLK_RIGHT, "right"}, {SDLK_UP, "up"},   {SDLK_DOWN, "down"},
                          {SDLK_w, "w"},       {SDLK_a, "a"},         {SDLK_SPACE, "space"}, {SDLK_ESCAPE, "escape"},
                          {SDLK_h, "h"},       {SDLK_l, "l"},         {SDLK_b, "b"}};
    for (const Case& c : cases) {
        // Press and release get a poll and a step each, so that the key's down and up edges fall
        // in separate frames and can be checked one at a time.
        key(c.code, true);
        window().pollEvents(input);
        rt.step();
        EXPECT_TRUE(input.getKeyDown(c.name)) << c.name;
        key(c.code, false);
        window().pollEvents(input);
        rt.step();
        EXPECT_TRUE(input.getKeyUp(c.name)) << c.name;
        EXPECT_FALSE(input.getKey(c.name)) << c.name;
    }
}

TEST_F(WindowEvents, MouseIsPointerZeroWithTheOriginAtTheBottomLeft) {
    Runtime rt;
    Input& input = Input::of(rt);
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 100;
    e.button.y = 20;
    SDL_PushEvent(&e);
    window().pollEvents(input);
    rt.step();
    EXPECT_TRUE(input.pointerPressed(0));
    Vec2 at = input.pointerPosition(0);
    EXPECT_FLOAT_EQ(at.x, 100);
    // SDL counts y from the top and Input from the bottom: 360 - 20 = 340.
    EXPECT_FLOAT_EQ(at.y, static_cast<float>(kHeight - 20)) << "20 pixels below the top edge";
}

TEST_F(WindowEvents, FocusChangesReachTheListenerAndLetGoOfHeldKeys) {
    Runtime rt;
    Input& input = Input::of(rt);
    std::vector<bool> heard;
    window().setFocusListener([&heard](bool focused) { heard.push_back(focused); });
    key(SDLK_UP, true);
    window().pollEvents(input);
    rt.step();
    ASSERT_TRUE(input.getKey("up"));
    // Both changes are queued before one poll, so the key must be let go even though the focus is
    // back by the time Input is read.
    windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    window().pollEvents(input);
    rt.step();
    EXPECT_EQ(heard, (std::vector<bool>{false, true}));
    EXPECT_FALSE(input.getKey("up")) << "a key held while the window lost the focus is let go";
    // The listener captures `heard` by reference and the window outlives this test, so it must not
    // stay registered.
    window().setFocusListener(nullptr);
}

TEST_F(WindowEvents, ClosingTheWindowAsksToQuit) {
    Runtime rt;
    Input& input = Input::of(rt);
    // Holds as long as no earlier test on the shared window has queued a quit.
    EXPECT_FALSE(window().quitRequested());
    SDL_Event e{};
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
    window().pollEvents(input);
    EXPECT_TRUE(window().quitRequested());
}

} // namespace
} // namespace engine::test
