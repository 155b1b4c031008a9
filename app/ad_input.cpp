/*
 * Drives the full-screen ad in front from one frame's clock and input. Without an ad it only lifts
 * the UI block and returns. The overlay is updated before its countdown is read.
 */
#include "app/ad_input.h"

#include "engine/core/runtime.h"
#include "engine/graphics/ad_overlay.h"
#include "engine/platform/ads/ads_sdk.h"
#include "engine/ui/input.h"
#include "engine/ui/ui_system.h"

namespace coachline {

void handleAdInput(engine::Runtime& runtime) {
    auto& network = engine::ads::AdsSdk::of(runtime).network();
    auto& overlay = engine::AdOverlay::of(runtime);
    auto& ui = engine::UiSystem::of(runtime);
    auto front = network.fullScreenAd();
    // Set before the early return, so the block also lifts once no ad is shown.
    ui.setBlocked(front.has_value());
    if (!front) return;

    overlay.update(runtime);
    bool rewarded = front->format == engine::ads::AdFormat::Rewarded ||
                    front->format == engine::ads::AdFormat::RewardedInterstitial;
    // Comes before the close input: a click in the frame where the countdown reaches 0 is handled
    // after watchToEnd.
    if (rewarded && !front->rewardEarned && overlay.rewardCountdown(runtime.time().realtimeSinceStartup()) == 0)
        network.watchToEnd();

    auto& input = engine::Input::of(runtime);
    engine::Rect close = engine::AdOverlay::closeButtonRect(ui.screenSize());
    bool clickedClose = input.pointerPressed(0) && close.contains(input.pointerPosition(0));
    if (clickedClose || input.getKeyDown("escape")) network.close();
}

} // namespace coachline
