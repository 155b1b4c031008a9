#pragma once

#include <optional>
#include <string>

#include "engine/core/math.h"
#include "engine/platform/ads/ad_network.h"
#include "engine/platform/ads/ad_types.h"
#include "engine/ui/rect_transform.h"

namespace engine {

class Runtime;

// Where the ad layer's pictures sit on the screen and what a full-screen ad shows, kept apart from
// the drawing so that the window's pointer handling and headless scripts agree with the picture.
// One per runtime (`AdOverlay::of(runtime)`); `update` once per frame notes when the ad in front
// appeared, which the rewarded countdown runs from.
class AdOverlay {
public:
    // Seconds a rewarded ad plays before its reward is earned.
    static constexpr double kRewardSeconds = 5;

    static AdOverlay& of(Runtime& runtime);

    // Density-independent pixels to screen pixels, scaled as the UI is: 720 dp on the short side.
    static float pixelsPerDp(Vec2 screen);
    static Rect bannerRect(const ads::AdSize& size, ads::AdPosition position, Vec2 screen);
    // A full-screen ad covers the screen; its close button sits in the top-right corner.
    static Rect closeButtonRect(Vec2 screen);

    void update(Runtime& runtime);
    // The ad in front, as of the last update.
    const std::optional<ads::AdNetwork::ShownAd>& front() const { return front_; }
    // Whole seconds left before a rewarded ad pays (0 once paid or time is up); 0 for other ads.
    int rewardCountdown(double realNow) const;

private:
    std::optional<ads::AdNetwork::ShownAd> front_;
    double shownSince_ = 0;
};

} // namespace engine
