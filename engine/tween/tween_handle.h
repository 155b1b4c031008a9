#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/tween/ease.h"

namespace engine {

class TweenScheduler;
struct TweenHot;
struct TweenCold;

// Loop types keep the integers scene files use.
enum class LoopType : int { Restart = 0, Yoyo = 1, Incremental = 2 };

// A handle to a scheduled tween or sequence. It stays valid (and harmless) after the tween ended
// or the scheduler went away: it then reads as inactive and every call does nothing.
class TweenHandleBase {
public:
    TweenHandleBase() = default;

    // Waiting in its delay or playing; false once completed or killed.
    bool isActive() const;
    explicit operator bool() const { return isActive(); }
    // Stops it; with `complete` it first jumps to its end values and runs onComplete.
    void kill(bool complete = false);
    void complete() { kill(true); }

    TweenScheduler* scheduler() const { return scheduler_.get(); }
    uint32_t slot() const { return slot_; }

protected:
    friend class TweenScheduler;
    TweenHandleBase(TweenScheduler& scheduler, uint32_t slot, uint32_t generation);

    uint32_t generation() const { return generation_; }
    TweenHot* hot() const;
    TweenCold* cold() const;
    void applyEase(Ease ease);
    void applyDelay(float seconds);
    void applyLoops(int count, LoopType type);
    void applyUpdate(bool unscaled);
    void applyTimeScale(float scale);
    void applyOnComplete(std::function<void()> fn);
    void applyOnUpdate(std::function<void()> fn);

private:
    Ref<TweenScheduler> scheduler_;
    uint32_t slot_ = 0;
    uint32_t generation_ = 0;
};

// The fluent options every tween and sequence share; each returns the handle for chaining.
template <class Self>
class TweenOptions : public TweenHandleBase {
public:
    using TweenHandleBase::TweenHandleBase;

    Self& setEase(Ease ease) { applyEase(ease); return self(); }
    // A tween's delay runs once, before its first loop; inside a sequence it delays the tween's
    // start from the place it was put at.
    Self& setDelay(float seconds) { applyDelay(seconds); return self(); }
    // -1 (any negative) loops forever; 0 and 1 both play once.
    Self& setLoops(int count, LoopType type = LoopType::Restart) { applyLoops(count, type); return self(); }
    // Unscaled tweens run on real frame time, so they keep going while the time scale is 0.
    Self& setUpdate(bool unscaled) { applyUpdate(unscaled); return self(); }
    // Its own pace: 2 plays it twice as fast as the clock it runs on, 0 holds it. Inside a
    // sequence a tween keeps the sequence's pace.
    Self& setTimeScale(float scale) { applyTimeScale(scale); return self(); }
    Self& onComplete(std::function<void()> fn) { applyOnComplete(std::move(fn)); return self(); }
    Self& onUpdate(std::function<void()> fn) { applyOnUpdate(std::move(fn)); return self(); }

private:
    Self& self() { return static_cast<Self&>(*this); }
};

// A single tween of one value.
class TweenHandle : public TweenOptions<TweenHandle> {
public:
    using TweenOptions<TweenHandle>::TweenOptions;

    // The end value is taken as an offset from the value found when the tween starts.
    TweenHandle& setRelative(bool relative = true);
    // Starts from this value instead of the current one, and shows it at once (also during the
    // delay). Vec3 means Euler degrees for rotation tweens; components a tween does not have are
    // ignored.
    TweenHandle& setFrom(float value);
    TweenHandle& setFrom(const Vec2& value);
    TweenHandle& setFrom(const Vec3& value);
    TweenHandle& setFrom(const Color& value);

private:
    void applyFrom(const Vec4& value);
};

} // namespace engine
