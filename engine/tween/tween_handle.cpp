/*
 * Lets callers configure or end a tween through a slot number and a generation instead of a
 * pointer. Each call looks the tween up again through hot() or cold(), which give null once it has
 * ended, its slot was reused or the scheduler is gone, and the call then does nothing. Settings
 * are written straight into the scheduler's records, where the next pass reads them.
 */
#include "engine/tween/tween_handle.h"

#include "engine/core/math.h"
#include "engine/tween/tween_scheduler.h"

namespace engine {
using namespace tween_flag;

TweenHandleBase::TweenHandleBase(TweenScheduler& scheduler, uint32_t slot, uint32_t generation)
    : scheduler_(&scheduler), slot_(slot), generation_(generation) {}

// The pointer is meant for immediate use: the record's slot can later be released and given to
// another tween.
TweenHot* TweenHandleBase::hot() const {
    TweenScheduler* s = scheduler_.get();
    return s ? s->hotFor(slot_, generation_) : nullptr;
}

TweenCold* TweenHandleBase::cold() const {
    TweenScheduler* s = scheduler_.get();
    return s ? s->coldFor(slot_, generation_) : nullptr;
}

bool TweenHandleBase::isActive() const { return hot() != nullptr; }

void TweenHandleBase::kill(bool complete) {
    if (!hot()) return;
    if (complete)
        scheduler_->completeNow(slot_);
    else
        scheduler_->markDead(slot_);
}

void TweenHandleBase::applyEase(Ease ease) {
    if (TweenHot* h = hot()) h->ease = ease == Ease::Unset ? kDefaultEase : ease;
}

void TweenHandleBase::applyDelay(float seconds) {
    // Written as a test for greater than 0, so negative values and NaN both become 0.
    if (TweenHot* h = hot()) h->delay = seconds > 0 ? seconds : 0.0f;
}

void TweenHandleBase::applyLoops(int count, LoopType type) {
    if (TweenHot* h = hot()) {
        h->loops = count < 0 ? -1 : (count == 0 ? 1 : count);
        h->loopType = type;
        // Values derived from the loop count have to be worked out again after it changes.
        h->measure();
    }
}

void TweenHandleBase::applyTimeScale(float scale) {
    if (TweenHot* h = hot()) h->timeScale = scale > 0 ? scale : 0.0f;
}

void TweenHandleBase::applyUpdate(bool unscaled) {
    if (TweenHot* h = hot()) h->flags = unscaled ? (h->flags | kUnscaled) : (h->flags & ~kUnscaled);
}

void TweenHandleBase::applyOnComplete(std::function<void()> fn) {
    if (TweenCold* c = cold()) c->onComplete = std::move(fn);
}

void TweenHandleBase::applyOnUpdate(std::function<void()> fn) {
    TweenHot* h = hot();
    if (!h) return;
    // The flag has to match whether a function is stored, because the frame pass tests the flag
    // alone and then calls onUpdate unchecked.
    h->flags = fn ? (h->flags | kHasUpdate) : (h->flags & ~kHasUpdate);
    cold()->onUpdate = std::move(fn);
}

TweenHandle& TweenHandle::setRelative(bool relative) {
    // Takes effect when the tween starts, where startTween turns the offset into an end value;
    // setting it later changes nothing.
    if (TweenHot* h = hot()) h->flags = relative ? (h->flags | kRelative) : (h->flags & ~kRelative);
    return *this;
}

TweenHandle& TweenHandle::setFrom(float value) {
    applyFrom(Vec4(value, 0, 0, 0));
    return *this;
}

TweenHandle& TweenHandle::setFrom(const Vec2& value) {
    applyFrom(Vec4(value, 0, 0));
    return *this;
}

TweenHandle& TweenHandle::setFrom(const Vec3& value) {
    // Rotation tweens keep quaternions in x, y, z, w order, so Euler degrees are converted before
    // they are stored.
    if (TweenHot* h = hot(); h && h->kind == TweenKind::Slerp) {
        const Quat q = quatFromEuler(value);
        applyFrom(Vec4(q.x, q.y, q.z, q.w));
    } else {
        applyFrom(Vec4(value, 0));
    }
    return *this;
}

TweenHandle& TweenHandle::setFrom(const Color& value) {
    applyFrom(Vec4(value.r, value.g, value.b, value.a));
    return *this;
}

void TweenHandle::applyFrom(const Vec4& value) {
    TweenHot* h = hot();
    if (!h || h->kind == TweenKind::Sequence) return;
    h->from = value;
    // Tells startTween to keep this value instead of asking the target for its current one.
    h->flags |= kFromSet;
    // Shown at once, unless the target is already gone.
    if (!h->life || h->life->alive) scheduler()->showStart(slot());
}

} // namespace engine
