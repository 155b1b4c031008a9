#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/routine/routine.h"

namespace engine {
class GameObject;
class RectTransform;
} // namespace engine

namespace game {

// Coins flying to a counter: each AddCurrency spawns `currencyAmount` copies of the coin template
// on this panel and, a second later, sends every coin spawned since it was shown to the target,
// one frame apart. The coins stay where they land.
class CurrencyTweener : public engine::Component {
public:
    engine::Ref<engine::RectTransform> targetTransform;
    engine::Ref<engine::GameObject> currencyPrefab;
    int currencyAmount = 50;
    // The flight runs in game time, so it stands still while the game is paused; a panel shown on
    // a stopped game (the level's outcome) sets this to fly in real time.
    bool ignoreTimeScale = false;

    void onEnable() override;

    void AddCurrency();

    const std::vector<engine::Ref<engine::RectTransform>>& coins() const { return coins_; }

    static void reflect(engine::Reflector<CurrencyTweener>& r);

private:
    engine::Routine FlyAway();
    // Where a coin's anchored position puts it over the target, on whole pixels of the screen.
    engine::Vec2 landingPoint(const engine::RectTransform& coin) const;

    std::vector<engine::Ref<engine::RectTransform>> coins_;
};

} // namespace game
