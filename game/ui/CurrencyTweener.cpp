/*
 * Spawns coins under this panel and tweens them onto a target elsewhere on the screen. AddCurrency
 * adds the new coins to coins_ and starts FlyAway, which waits, then asks landingPoint for each
 * coin's goal and starts its tween. coins_ is emptied only on enable, so a later AddCurrency in
 * the same showing sends the earlier coins again too.
 */
#include "game/ui/CurrencyTweener.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/core/console.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "engine/tween/ui_tweens.h"
#include "engine/ui/ui_system.h"

namespace game {

namespace {
// A coin's flight lasts between these many seconds, drawn for each coin.
constexpr float kShortestFlight = 0.25f;
constexpr float kLongestFlight = 0.5f;
} // namespace

void CurrencyTweener::onEnable() { coins_.clear(); }

void CurrencyTweener::AddCurrency() {
    if (currencyPrefab) {
        engine::Runtime& runtime = gameObject().runtime();
        for (int i = 0; i < currencyAmount; ++i) {
            engine::GameObject& coin = runtime.instantiate(*currencyPrefab, &transform());
            coin.setActive(true);
            // Only a coin with a RectTransform can be flown; another kind is spawned but not
            // tracked.
            if (auto* rect = dynamic_cast<engine::RectTransform*>(&coin.transform())) coins_.emplace_back(rect);
        }
    }
    if (targetTransform) {
        const engine::Vec2 at = targetTransform->anchoredPosition();
        engine::Console::log(fmt::format("({:.2f}, {:.2f})", at.x, at.y));
    }
    startRoutine(FlyAway());
}

engine::Vec2 CurrencyTweener::landingPoint(const engine::RectTransform& coin) const {
    const engine::Vec2 screen = engine::UiSystem::of(gameObject().runtime()).screenSize();
    const engine::Vec2 target = glm::round(targetTransform->screenRect(screen).center());
    const engine::Rect placed = coin.screenRect(screen);
    const engine::Vec2 pivot = placed.min + coin.pivot() * placed.size;
    // The coin's pivot moves on screen by its parent's scale for each unit of its anchored position.
    const auto* parent = dynamic_cast<const engine::RectTransform*>(coin.parent());
    const engine::Vec2 scale = parent ? parent->scaleToScreen(screen) : engine::Vec2(1);
    // A parent scaled to nothing on either axis leaves no way to convert screen distance, and the
    // division below would not give a usable position, so the coin stays put.
    if (scale.x == 0 || scale.y == 0) return coin.anchoredPosition();
    // With the target at (400, 300), the pivot at (100, 100) and a scale of 2, the anchored
    // position moves by (150, 100).
    return coin.anchoredPosition() + (target - pivot) / scale;
}

engine::Routine CurrencyTweener::FlyAway() {
    co_await engine::waitReal(1);
    engine::TweenScheduler& tweens = engine::installTweens(gameObject().runtime());
    // Indexed, with the size read anew each round: onEnable or AddCurrency may change coins_ while
    // the routine is suspended, which would invalidate iterators.
    for (size_t i = 0; i < coins_.size(); ++i) {
        engine::RectTransform* coin = coins_[i].get();
        if (coin && targetTransform) {
            const float flight = engine::Random::range(kShortestFlight, kLongestFlight);
            engine::tweenAnchoredPosition(tweens, *coin, landingPoint(*coin), flight).setUpdate(ignoreTimeScale);
        }
        co_await engine::nextFrame();
    }
    co_await engine::nextFrame();
}

void CurrencyTweener::reflect(engine::Reflector<CurrencyTweener>& r) {
    r.field("targetTransform", &CurrencyTweener::targetTransform)
        .field("currencyPrefab", &CurrencyTweener::currencyPrefab)
        .field("currencyAmount", &CurrencyTweener::currencyAmount)
        .field("ignoreTimeScale", &CurrencyTweener::ignoreTimeScale)
        .method("AddCurrency", &CurrencyTweener::AddCurrency);
}

} // namespace game
