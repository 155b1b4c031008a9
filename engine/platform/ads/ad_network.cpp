/*
 * Simulates an ad network: load requests become timed entries in one queue, and deliverDue() runs
 * those whose time has come. Ads and banners on screen are held by weak reference, so their owners
 * decide how long they live, and queries skip the expired ones. Player actions such as close() and
 * watchToEnd() bypass the queue and raise their events directly.
 */
#include "engine/platform/ads/ad_network.h"

#include <algorithm>

#include "engine/core/time.h"
#include "engine/platform/ads/banner_view.h"
#include "engine/platform/ads/full_screen_ad.h"

namespace engine::ads {

AdNetwork::AdNetwork(std::function<double()> realClock, std::function<bool()> reachable)
    : realClock_(std::move(realClock)), reachable_(std::move(reachable)),
      adapters_{{"engine.ads.SimulatedNetwork", {AdapterState::Ready, "simulated network"}},
                {"engine.ads.mediation.PartnerNetworkAdapter", {AdapterState::Ready, "partner network mediation"}}} {}

void AdNetwork::setUnitBehaviour(const std::string& unitId, UnitBehaviour behaviour) {
    units_[unitId] = std::move(behaviour);
}

void AdNetwork::setUnitFails(const std::string& unitId, std::string message, double latency) {
    setUnitBehaviour(unitId, {false, {3, std::move(message)}, latency});
}

AdNetwork::UnitBehaviour AdNetwork::behaviourFor(const std::string& unitId) const {
    if (auto it = units_.find(unitId); it != units_.end()) return it->second;
    if (unitId.empty()) return {false, {1, "Invalid ad unit id."}, default_.latency};
    return default_;
}

std::vector<std::string> AdNetwork::requestedUnits() const {
    std::vector<std::string> out;
    for (auto& r : loads_) out.push_back(r.unitId);
    return out;
}

// The outcome is settled here, not at delivery: a connection lost or a behaviour changed during
// the latency no longer alters it. A missing connection takes precedence over the unit's own
// error.
void AdNetwork::requestFill(AdFormat format, const std::string& unitId, std::function<void(const AdError*)> done) {
    loads_.push_back({format, unitId, now()});
    UnitBehaviour b = behaviourFor(unitId);
    std::optional<AdError> error;
    if (!reachable()) error = AdError{2, "Network error."};
    else if (!b.fills) error = b.error;
    // The pointer refers to the copy held by this closure, so `done` may use it only during the
    // call.
    schedule(b.latency, [done = std::move(done), error] { done(error ? &*error : nullptr); });
}

// Negative delays count as zero: at time 10, delays of 0.5 and -2 come due at 10.5 and 10. The
// order number lets entries with equal times run first in, first out.
void AdNetwork::schedule(double delay, std::function<void()> action) {
    pending_.push_back({now() + std::max(0.0, delay), nextOrder_++, std::move(action)});
}

void AdNetwork::deliverDue() {
    const double t = now();
    for (;;) {
        auto next = std::min_element(pending_.begin(), pending_.end(), [](const Pending& a, const Pending& b) {
            return a.due != b.due ? a.due < b.due : a.order < b.order;
        });
        if (next == pending_.end() || !Time::reached(t, next->due)) return;
        // Taken out of the queue before it runs, because the action may schedule more and so
        // invalidate the iterator.
        auto action = std::move(next->action);
        pending_.erase(next);
        action();
    }
}

void AdNetwork::present(const std::shared_ptr<FullScreenAd>& ad) {
    // A set failure is used up by one request. The ad stays Loaded, so it can be shown again.
    if (presentFailure_) {
        AdError error{0, *presentFailure_};
        presentFailure_.reset();
        std::weak_ptr<FullScreenAd> weak = ad;
        schedule(0, [weak, error] {
            if (auto self = weak.lock(); self && !self->isDestroyed()) self->presentFailed(error);
        });
        return;
    }
    ad->state_ = FullScreenAd::State::Showing;
    screen_.push_back(ad);
}

void AdNetwork::removeFromScreen(const FullScreenAd& ad) {
    std::erase_if(screen_, [&ad](const std::weak_ptr<FullScreenAd>& w) {
        auto s = w.lock();
        return !s || s.get() == &ad;
    });
}

// Searched from the back: with A shown and then B, B is in front until it closes, then A.
std::shared_ptr<FullScreenAd> AdNetwork::front() const {
    for (auto it = screen_.rbegin(); it != screen_.rend(); ++it)
        if (auto ad = it->lock(); ad && ad->isShowing()) return ad;
    return nullptr;
}

std::optional<AdNetwork::ShownAd> AdNetwork::fullScreenAd() const {
    auto ad = front();
    if (!ad) return std::nullopt;
    return ShownAd{ad->format(), ad->unitId(), ad->rewardEarned_};
}

bool AdNetwork::close() {
    auto ad = front();
    if (!ad) return false;
    // Off screen and marked Dismissed before the event, so a handler that calls close() again
    // reaches the ad beneath.
    removeFromScreen(*ad);
    ad->state_ = FullScreenAd::State::Dismissed;
    const bool rewardOwed = rewardAfterClose_ && ad->rewardEarned_;
    ad->dismissed();
    // earned before the close, so it is paid even when the close handler destroyed the ad
    if (rewardOwed) ad->rewardEarned(Reward{});
    return true;
}

bool AdNetwork::watchToEnd() {
    auto ad = front();
    if (!ad || ad->rewardEarned_) return false;
    if (ad->format() != AdFormat::Rewarded && ad->format() != AdFormat::RewardedInterstitial) return false;
    // Set before the event so a nested call cannot pay twice; with payment after the close,
    // close() reads it later.
    ad->rewardEarned_ = true;
    if (!rewardAfterClose_) ad->rewardEarned(Reward{});
    return true;
}

void AdNetwork::addBanner(const std::shared_ptr<BannerView>& banner) {
    std::erase_if(banners_, [](const std::weak_ptr<BannerView>& w) {
        auto b = w.lock();
        return !b || b->isDestroyed();
    });
    banners_.push_back(banner);
}

std::vector<AdNetwork::ShownBanner> AdNetwork::banners() const {
    std::vector<ShownBanner> out;
    for (auto& w : banners_)
        if (auto b = w.lock(); b && b->isVisible()) out.push_back({b->unitId(), b->size(), b->position()});
    return out;
}

void AdNetwork::bannerPlaces(std::vector<BannerPlace>& out) const {
    out.clear();
    for (auto& w : banners_)
        if (auto b = w.lock(); b && b->isVisible()) out.push_back({b->size(), b->position()});
}

std::optional<AdNetwork::ShownBanner> AdNetwork::bannerAt(AdPosition position) const {
    for (auto& b : banners())
        if (b.position == position) return b;
    return std::nullopt;
}

bool AdNetwork::closeBanner(AdPosition position) {
    for (auto& w : banners_) {
        auto b = w.lock();
        if (!b || !b->isVisible() || b->position() != position) continue;
        b->onAdClosed.raise();
        // Leaves the loop at once, since the handler may add a banner and change the list.
        return true;
    }
    return false;
}

} // namespace engine::ads
