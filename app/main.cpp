#include <filesystem>
#include <fstream>
#include <iostream>
#include <chrono>
#include <memory>
#include <thread>
#include <sstream>
#include <string>
#include <vector>

#include "app/ad_input.h"
#include "app/automation.h"
#include "app/game_setup.h"
#include "app/launch_clock.h"
#include "app/options.h"
#include "engine/audio/audio_backend.h"
#include "engine/audio/sdl/sdl_mixer_backend.h"
#include "engine/core/console.h"
#include "engine/core/runtime.h"
#include "engine/graphics/gizmos.h"
#include "engine/platform/ads/ads_sdk.h"
#include "engine/platform/app_memory.h"
#include "engine/platform/app_state_notifier.h"
#include "engine/platform/display_mode.h"
#include "engine/platform/url_opener.h"
#include "engine/render/renderer.h"
#include "engine/render/window.h"
#include "engine/ui/input.h"
#include "engine/prefs/data_folder.h"
#include "engine/prefs/pref_store.h"
#include "engine/scene_io/check_scenes.h"
#include "game/state/settings.h"

namespace {

int fail(const std::string& message) {
    std::cerr << "coachline: " << message << '\n';
    return 2;
}

// What scripts can do to the simulated ad network.
void addAdHooks(coachline::ScriptRunner::Hooks& hooks, engine::Runtime& runtime) {
    hooks.closeAd = [&runtime](std::string& error) {
        if (engine::ads::AdsSdk::of(runtime).network().close()) return true;
        error = "no full-screen ad is on screen";
        return false;
    };
    hooks.watchAd = [&runtime](std::string& error) {
        if (engine::ads::AdsSdk::of(runtime).network().watchToEnd()) return true;
        error = "no rewarded ad that has not paid yet is on screen";
        return false;
    };
}

bool stopAt(const engine::Runtime& runtime, const coachline::Options& options) {
    return options.seconds && engine::Time::reached(runtime.time().realtimeSinceStartup(), *options.seconds);
}

// The simulated clock: exactly 1/60 s a frame, as fast as the machine goes. Full-screen ads take
// the same keys and pointers as in the window, so a script runs the same either way.
void runHeadless(engine::Runtime& runtime, const coachline::Options& options, coachline::ScriptRunner* script,
                 coachline::LaunchClock& clock) {
    while (!runtime.quitRequested()) {
        if (script && script->advance(runtime) != coachline::ScriptRunner::Status::Running) break;
        if (stopAt(runtime, options)) break;
        runtime.step();
        coachline::handleAdInput(runtime);
        clock.frameDone(runtime);
    }
}

// The window follows the player's full-screen setting; F11 changes the setting too, so the two
// never disagree and the choice is kept for the next launch. `shown` is the window's state when
// last looked at, `asked` the setting last applied (a window that cannot change is asked once).
struct FullscreenFollow {
    bool shown = false;
    bool asked = false;
};

void followDisplayMode(engine::Runtime& runtime, engine::Window& window, FullscreenFollow& follow) {
    auto& display = runtime.service<engine::DisplayMode>();
    if (window.fullscreen() != follow.shown) {
        follow.shown = follow.asked = window.fullscreen();
        game::Settings::of(runtime).fullscreen = follow.shown;
        game::Settings::save(runtime);
    } else if (display.fullscreen != follow.asked) {
        follow.asked = display.fullscreen;
        window.setFullscreen(follow.asked);
        follow.shown = window.fullscreen();
    }
}

// The window on the real clock, drawing every frame.
int runDesktop(engine::Runtime& runtime, const coachline::Options& options, coachline::ScriptRunner* script,
               const std::filesystem::path& assets, coachline::LaunchClock& clock) {
    std::string error;
    auto& display = runtime.service<engine::DisplayMode>();
    engine::WindowOptions shape;
    shape.fullscreen = display.fullscreen;
    auto window = engine::Window::open(shape, error);
    if (!window) return fail("cannot open a window: " + error + " (--headless runs without one)");
    engine::RendererOptions drawing;
    drawing.assetRoot = assets.string();
    // a little over 1/60 s, so frames paced by vsync never count as missed
    constexpr double kFrameBudget = 1.05 / 60;
    // --render-scale fixes the scale for the run; without it the graphics setting chooses
    drawing.frameBudget = kFrameBudget;
    drawing.followSettings = !options.renderScale;
    if (options.renderScale) drawing.renderScale = engine::RenderScale::fixed(*options.renderScale);
    auto renderer = engine::Renderer::create(drawing, error);
    if (!renderer) return fail("cannot draw: " + error);
    auto& audio = runtime.service<engine::AudioSystem>();
    audio.setBackend(engine::SdlMixerBackend::open());
    runtime.service<engine::UrlOpener>().setMode(engine::UrlOpener::Mode::Desktop);
    if (script)
        // drawn again so the picture is read from the buffer just drawn, before any swap
        script->hooks().screenshot = [&](const std::filesystem::path& file, std::string& why) {
            renderer->draw(runtime, window->width(), window->height());
            return window->screenshot(file.string(), why);
        };
    window->setLowMemoryListener([&runtime] { runtime.service<engine::AppMemory>().notifyLowMemory(); });

    FullscreenFollow fullscreen{window->fullscreen(), display.fullscreen};
    auto& input = engine::Input::of(runtime);
    window->setFocusListener([&runtime, &input](bool focused) {
        if (!focused) input.releaseAll();
        double now = runtime.time().realtimeSinceStartup();
        if (focused) runtime.service<engine::AudioSystem>().resumeAll(now);
        else runtime.service<engine::AudioSystem>().pauseAll(now);
        runtime.service<engine::AppStateNotifier>().raise(focused ? engine::AppState::Foreground : engine::AppState::Background);
    });

    const auto started = std::chrono::steady_clock::now();
    auto nextFrame = started;
    while (!runtime.quitRequested() && !window->quitRequested()) {
        window->pollEvents(input);
        // F3: the debug view's markers (way points, starts, volumes) over the picture.
        if (input.getKeyDown("f3")) {
            auto& gizmos = engine::Gizmos::of(runtime);
            gizmos.setVisible(!gizmos.visible());
        }
        followDisplayMode(runtime, *window, fullscreen);
        if (script && script->advance(runtime) != coachline::ScriptRunner::Status::Running) break;
        if (stopAt(runtime, options)) break;
        auto now = std::chrono::steady_clock::now();
        runtime.frame(std::chrono::duration<double>(now - started).count());
        coachline::handleAdInput(runtime);
        renderer->draw(runtime, window->width(), window->height());
        window->swapBuffers();
        clock.framePresented();
        clock.frameDone(runtime);
        // vsync paces the frames where it works; the target frame rate caps them where it does not
        int fps = runtime.time().targetFrameRate();
        if (fps > 0) {
            nextFrame += std::chrono::nanoseconds(1'000'000'000 / fps);
            auto after = std::chrono::steady_clock::now();
            if (nextFrame > after) std::this_thread::sleep_until(nextFrame);
            else nextFrame = after;
        }
    }
    audio.setBackend(nullptr);
    runtime.service<engine::UrlOpener>().waitForLaunched();
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    coachline::LaunchClock clock;
    std::string error;
    auto options = coachline::parseOptions(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!options) return fail(error);
    if (options->help) {
        std::cout << coachline::usage();
        return 0;
    }

    coachline::registerAllComponents();
    auto assets = coachline::assetsFolder(*options);
    if (!std::filesystem::is_directory(assets / "scenes"))
        return fail("the assets folder " + assets.string() + " has no scenes folder");

    if (options->checkScenes) {
        int problems = engine::checkScenes(assets, std::cout);
        if (problems > 0) std::cout << problems << (problems == 1 ? " problem" : " problems") << " found\n";
        else std::cout << "every scene and prefab loads\n";
        return problems > 0 ? 1 : 0;
    }

    auto data = coachline::dataFolder(*options);
    if (auto why = engine::ensureDataFolder(data)) return fail(*why);
    if (options->dumpPrefs) {
        const auto file = data / "prefs.db";
        if (!std::filesystem::exists(file)) return 0; // nothing stored yet
        auto entries = engine::PrefStore::readEntries(file, error);
        if (!entries) {
            std::cerr << "coachline: cannot read the preference store " << file.string() << ": " << error << '\n';
            return 1;
        }
        engine::dumpPrefs(*entries, std::cout);
        return 0;
    }

    // made before the runtime so that the log stays open while the runtime's scenes are torn down
    coachline::GameSession session;
    session.assets = assets;
    session.data = data;
    engine::Runtime runtime;
    std::unique_ptr<coachline::ScriptRunner> script;
    if (options->script) {
        auto steps = coachline::loadScript(*options->script, error);
        if (!steps) return fail(error);
        script = std::make_unique<coachline::ScriptRunner>(std::move(*steps), options->script->string(),
                                                           coachline::ScriptRunner::Hooks{});
        addAdHooks(script->hooks(), runtime);
    }

    if (!coachline::startGame(runtime, *options, session, error)) return fail(error);

    if (options->headless) {
        runHeadless(runtime, *options, script.get(), clock);
    } else if (int status = runDesktop(runtime, *options, script.get(), assets, clock); status != 0) {
        return status;
    }
    if (script && script->status() == coachline::ScriptRunner::Status::Failed) {
        std::cerr << "coachline: " << script->failure() << '\n';
        return 1;
    }
    return 0;
}
