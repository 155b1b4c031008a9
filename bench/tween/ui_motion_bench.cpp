// UI motion in the game's own frames: a menu-like screen with every preset running (goal: a whole
// headless frame at most 0.2 ms), the real menu scene, and the tweens of a driving frame (goal:
// at most 0.05 ms).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/game_setup.h"
#include "engine/core/console.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/scene_io/scene_files.h"
#include "engine/tween/tween_scheduler.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/state/numbering.h"
#include "game/state/start_argument.h"
#include "game/ui/ButtonScaling.h"
#include "game/ui/CrossPromotionCard.h"
#include "game/ui/CurrencyTweener.h"
#include "game/ui/PathTweener.h"
#include "game/ui/Percentagebar.h"
#include "game/ui/ScaleTween.h"
#include "game/ui/TimedUnlock.h"
#include "game/ui/TweenManager.h"
#include "game/ui/TweenManager3D.h"
#include "game/ui/btnShine.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

// A menu screen in code: one of every preset, looping where it can, and fifty coins in flight.
struct MenuLikeScreen {
    // Member order matters: `scene` comes from `rt`, and `canvas` is built by `make`, which uses
    // `scene`.
    engine::Runtime rt;
    engine::Scene& scene = rt.createScene("menu-like");
    engine::GameObject& canvas = make("Canvas", nullptr);

    MenuLikeScreen() {
        engine::Console::setEcho(false);
        coachline::registerAllComponents();
        canvas.addComponent<engine::Canvas>();
        // Built hidden and then shown, so that every preset starts with the fields set here.
        canvas.setActive(false);
        auto& panel = make("Panel", &canvas);
        panel.addComponent<engine::Image>();
        make("Title", &panel).addComponent<engine::Text>();
        auto& m = panel.addComponent<game::TweenManager>();
        m.startY = -300;
        m.isLoopable = true;
        m.isScale = m.isScaleLoop = true;
        m.isFade = m.isLoop = true;
        m.isShake = m.shakeLoop = true;
        m.strength = 5;
        m.shakeDuration = 1;
        auto& play = make("Play", &panel);
        play.addComponent<engine::Image>();
        play.addComponent<engine::Button>();
        auto& pulse = play.addComponent<game::ButtonScaling>();
        pulse.Is_Scale = pulse.Is_Loop = pulse.Is_Rotate = true;
        pulse.EndingValue = engine::Vec3(1.1f);
        pulse.StaringValue = engine::Vec3(1);
        // `Duration` and `duration` are two separate fields, so both have to be set.
        pulse.Duration = pulse.duration = 0.6f;
        pulse.End_Rotation = {0, 0, 5};
        auto& shine = make("Shine", &play).addComponent<game::btnShine>();
        shine.isX = true;
        shine.endX = 200;
        auto& breathe = make("Icon", &panel).addComponent<game::ScaleTween>();
        breathe.isX = breathe.isY = true;
        breathe.endX = breathe.endY = 1.2f;
        auto& bar = make("Progress", &panel).addComponent<game::Percentagebar>();
        // The bar takes plain pointers to its image and text, so both objects have to stay in the
        // scene as long as the bar uses them.
        bar.fillbar = &make("Fill", &bar.gameObject()).addComponent<engine::Image>();
        bar.perTxt = &make("Pct", &bar.gameObject()).addComponent<engine::Text>();
        auto& card = make("Card", &panel);
        card.addComponent<engine::Image>();
        card.addComponent<game::CrossPromotionCard>().cpimgs.resize(3);
        auto& timer = make("Timer", &make("TimerDisplay", &panel));
        auto& unlock = timer.addComponent<game::TimedUnlock>();
        unlock.timerTextComponent = &timer.addComponent<engine::Text>();
        unlock.normalButton = play.getComponent<engine::Button>();
        // The prop is not under the canvas, so hiding the canvas does not cover it; it needs its
        // own inactive and active pair around the field setup.
        auto& prop = scene.createObject("Prop");
        prop.setActive(false);
        auto& prop3d = prop.addComponent<game::TweenManager3D>();
        // Long against the 1.2 run at the end of this constructor, so that the motion is still
        // under way when measuring starts.
        prop3d.duration = 100;
        auto& path = prop.addComponent<game::PathTweener>();
        path.tweenDuration = 100;
        path.pathTransforms.emplace_back(&scene.createObject("Point").transform());
        auto& coins = make("Reward", &panel).addComponent<game::CurrencyTweener>();
        coins.currencyPrefab = &make("Coin", &coins.gameObject());
        // The coin that serves as the prefab is itself a child of the reward object, so it is
        // hidden to keep it from showing as one more coin.
        coins.currencyPrefab->setActive(false);
        // The unchecked cast holds because `make` gives every object a `RectTransform`; an object
        // from plain `createObject`, like the prop, must not be used here.
        coins.targetTransform = &static_cast<engine::RectTransform&>(make("Counter", &canvas).transform());
        coins.currencyAmount = 50;
        canvas.setActive(true);
        prop.setActive(true);
        // Called after the canvas is active again, so the coins start on a visible screen.
        coins.AddCurrency();
        rt.runFor(1.2);  // the coins are on their way
    }

    engine::GameObject& make(const std::string& name, engine::GameObject* parent) {
        auto& o = scene.createObject(name, std::make_unique<engine::RectTransform>());
        if (parent) o.transform().setParent(&parent->transform(), false);
        return o;
    }
};

void BM_MenuLikeFrameWithEveryPreset(benchmark::State& state) {
    MenuLikeScreen screen;
    engine::TweenScheduler& tweens = engine::installTweens(screen.rt);
    for (auto _ : state) screen.rt.step();
    // Read after the loop, so tweens that finished during the measured frames are not in this
    // number.
    state.counters["tweens"] = tweens.activeCount();
}

void BM_MenuLikeFrameTweensOnly(benchmark::State& state) {
    MenuLikeScreen screen;
    engine::TweenScheduler& tweens = engine::installTweens(screen.rt);
    // The runtime stands still here and only the scheduler moves on, so component updates and the
    // rest of the frame stay out of the time.
    for (auto _ : state) tweens.update(kFrame, kFrame);
    state.counters["tweens"] = tweens.activeCount();
}

// A runtime of the game's assets with the scene at `index` open; `start` names the level.
struct GameScene {
    engine::Runtime rt;
    bool ready = false;
    // `ready` stays false if the start argument is refused or the scene does not load, so callers
    // must test it before using the runtime. The error text is not passed on.
    GameScene(int index, const char* start) {
        engine::Console::setEcho(false);
        // Types are registered before the scene is loaded, because scene files name their
        // components as text.
        coachline::registerAllComponents();
        std::string error;
        if (!game::applyStartArgument(start, error)) return;
        // The path is joined at compile time, so the build has to define `COACHLINE_SOURCE_DIR` as
        // a string literal.
        engine::SceneFiles::install(rt, COACHLINE_SOURCE_DIR "/assets");
        ready = rt.loadSceneNow(index);
    }
    void click(const char* path) {
        // A path that finds no object, or an object without a button, makes the click do nothing.
        if (engine::GameObject* o = rt.findObject(path))
            if (auto* b = o->getComponent<engine::Button>()) b->click();
    }
};

void BM_MenuSceneFrame(benchmark::State& state) {
    GameScene menu(game::kMenuScene, "1,1,1");
    if (!menu.ready) return state.SkipWithError("the menu scene did not load");
    // Lets the menu's opening motion play before the timed frames, so they show the screen closer
    // to its settled state.
    menu.rt.runFor(2);
    engine::TweenScheduler& tweens = engine::installTweens(menu.rt);
    for (auto _ : state) menu.rt.step();
    state.counters["tweens"] = tweens.activeCount();
}

void BM_DrivingFrameTweens(benchmark::State& state) {
    GameScene level(game::kGameplayScene, "1,1,1");
    if (!level.ready) return state.SkipWithError("the gameplay scene did not load");
    level.rt.runFor(1.5);
    // The order counts: the start panel is confirmed first, the frames in between let the game
    // react, and only then is the engine started. The final run brings the level into driving
    // before the scheduler is timed alone.
    level.click("Canvas/StartPanel/Ok");
    level.rt.step(30);
    level.click("Canvas/StartEngine");
    level.rt.runFor(2);
    engine::TweenScheduler& tweens = engine::installTweens(level.rt);
    for (auto _ : state) tweens.update(kFrame, kFrame);
    state.counters["tweens"] = tweens.activeCount();
}

// Times are shown in microseconds, so the goals of 0.2 ms and 0.05 ms read as 200 and 50.
BENCHMARK(BM_MenuLikeFrameWithEveryPreset)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MenuLikeFrameTweensOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MenuSceneFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrivingFrameTweens)->Unit(benchmark::kMicrosecond);

} // namespace
