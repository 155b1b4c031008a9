#include "engine/graphics/ad_overlay.h"

#include <algorithm>

#include "engine/core/runtime.h"
#include "engine/platform/ads/ads_sdk.h"

namespace engine {

AdOverlay& AdOverlay::of(Runtime& runtime) { return runtime.service<AdOverlay>(); }

// The game's canvases are laid out for a 1280×720 screen and expand to any other shape (scaled by
// the smaller of its width's and height's ratios), so an ad is scaled the same way and keeps its
// place among the panels laid out clear of it. A dp is one pixel at 1280×720; a phone's 360 dp
// would make the medium rectangle cover half the screen.
float AdOverlay::pixelsPerDp(Vec2 screen) { return std::max(std::min(screen.x / 1280.0f, screen.y / 720.0f), 0.25f); }

Rect AdOverlay::bannerRect(const ads::AdSize& size, ads::AdPosition position, Vec2 screen) {
    float dp = pixelsPerDp(screen);
    Vec2 s = size.fullWidth ? Vec2(screen.x, static_cast<float>(size.height) * dp)
                            : Vec2(static_cast<float>(size.width), static_cast<float>(size.height)) * dp;
    s = glm::min(s, screen);
    Vec2 m{0, 0};
    switch (position) {
    case ads::AdPosition::Top: m = {(screen.x - s.x) / 2, screen.y - s.y}; break;
    case ads::AdPosition::Bottom: m = {(screen.x - s.x) / 2, 0}; break;
    case ads::AdPosition::TopLeft: m = {0, screen.y - s.y}; break;
    case ads::AdPosition::TopRight: m = {screen.x - s.x, screen.y - s.y}; break;
    case ads::AdPosition::BottomLeft: m = {0, 0}; break;
    case ads::AdPosition::BottomRight: m = {screen.x - s.x, 0}; break;
    case ads::AdPosition::Center: m = (screen - s) * 0.5f; break;
    }
    return Rect{m, s};
}

Rect AdOverlay::closeButtonRect(Vec2 screen) {
    float side = 40 * pixelsPerDp(screen);
    float margin = 12 * pixelsPerDp(screen);
    return Rect{{screen.x - side - margin, screen.y - side - margin}, {side, side}};
}

void AdOverlay::update(Runtime& runtime) {
    auto* sdk = runtime.findService<ads::AdsSdk>();
    std::optional<ads::AdNetwork::ShownAd> now;
    if (sdk) now = sdk->network().fullScreenAd();
    bool same = now && front_ && now->format == front_->format && now->unitId == front_->unitId;
    if (now && !same) shownSince_ = runtime.time().realtimeSinceStartup();
    front_ = std::move(now);
}

int AdOverlay::rewardCountdown(double realNow) const {
    if (!front_ || front_->rewardEarned) return 0;
    if (front_->format != ads::AdFormat::Rewarded && front_->format != ads::AdFormat::RewardedInterstitial) return 0;
    double left = kRewardSeconds - (realNow - shownSince_);
    return left <= 0 ? 0 : static_cast<int>(std::ceil(left - 1e-9));
}

} // namespace engine
