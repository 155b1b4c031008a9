/*
 * Runs tweens and sequences from one late-frame hook. A slot indexes two parallel arrays, hot_
 * with what each frame reads and cold_ with callbacks, sequence entries and ownership, while
 * running_ lists the slots in use. update advances each top-level slot; a tween renders its value,
 * and a sequence turns its time into times for its nested children. Ending only sets kDead;
 * compact releases slots once the outermost pass is over, so callbacks can create and kill tweens
 * during one. Releasing raises the generation, which makes old handles stale.
 */
#include "engine/tween/tween_scheduler.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include <glm/ext/quaternion_exponential.hpp>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"

namespace engine {
namespace {

using namespace tween_flag;

// frame_ goes back to this after each hook run, so a tween stamped with a real frame number is not
// held back by an update called outside the hook.
constexpr int64_t kNoFrame = INT64_MIN;
constexpr uint32_t kNoSlot = UINT32_MAX;

// The vector keeps x, y, z, w while the Quat constructor takes w first. These two helpers must
// stay exact opposites.
Quat toQuat(const Vec4& v) { return Quat(v.w, v.x, v.y, v.z); }
Vec4 fromQuat(const Quat& q) { return Vec4(q.x, q.y, q.z, q.w); }

// Offsets along a shake path: from zero through each point in turn, the last being zero again.
Vec2 shakeOffset(const std::vector<Vec2>& path, float eased) {
    if (path.empty()) return Vec2(0);
    // With 4 points, an eased value of 0.6 gives u = 2.4: segment 2, 40% of the way from path[1]
    // to path[2].
    const float u = std::clamp(eased, 0.0f, 1.0f) * static_cast<float>(path.size());
    // At eased 1, u equals the point count; the cap picks the last segment at fraction 1, which
    // lands on the last point.
    const size_t i = std::min(static_cast<size_t>(u), path.size() - 1);
    const Vec2 a = i == 0 ? Vec2(0) : path[i - 1];
    return glm::mix(a, path[i], u - static_cast<float>(i));
}

} // namespace

TweenScheduler::TweenScheduler() = default;

TweenScheduler::~TweenScheduler() {
    // The hook captures this scheduler, so it has to be gone before the object is.
    if (runtime_ && hookId_) runtime_->removeHook(hookId_);
}

void TweenScheduler::attach(Runtime& runtime) {
    // The first runtime wins and later calls do nothing, which keeps the hook from being added
    // twice.
    if (runtime_) return;
    runtime_ = &runtime;
    hookId_ = runtime.addLateFrameHook([this] {
        const Time& time = runtime_->time();
        // Holds the frame number only while update runs, where it is compared with each tween's
        // born stamp.
        frame_ = time.frameCount();
        update(time.deltaTime(), time.unscaledDeltaTime());
        frame_ = kNoFrame;
    });
}

void TweenScheduler::lazyAttach() {
    if (runtime_) return;
    // Attaches only when this scheduler is the current runtime's own service. A separate instance
    // stays unattached and moves when its update is called directly.
    if (Runtime* rt = Runtime::tryCurrent(); rt && rt->findService<TweenScheduler>() == this) attach(*rt);
}

TweenScheduler& installTweens(Runtime& runtime) {
    auto& scheduler = runtime.service<TweenScheduler>();
    scheduler.attach(runtime);
    return scheduler;
}

TweenScheduler& tweens() { return installTweens(Runtime::current()); }

// ---------------------------------------------------------------- frame

// Inline, with the plain float written here: this is the whole frame of nearly every tween.
inline void TweenScheduler::render(uint32_t slot, int64_t loop, double x) {
    const TweenHot& h = hot_[slot];
    // Odd yoyo loops run backwards: 0.25 into loop 1 is drawn as 0.75.
    const double p = (h.loopType == LoopType::Yoyo && (loop & 1)) ? 1.0 - x : x;
    const float e = evaluateEase(h.ease, static_cast<float>(p));
    // Each finished Incremental loop shifts the value by one whole from-to distance: from 10 to
    // 15, loop 2 at eased 0.5 gives 10 + 5 * 2.5 = 22.5.
    const float steps = h.loopType == LoopType::Incremental ? static_cast<float>(loop) : 0.0f;
    if (h.kind == TweenKind::Direct)
        *h.out = h.from.x + (h.to.x - h.from.x) * (e + steps);
    else
        renderEased(slot, e, steps);
}

[[gnu::always_inline]] inline void TweenScheduler::advanceTween(uint32_t slot, double time) {
    TweenHot* h = &hot_[slot];
    // Every tween has a target (only sequences have none, and they do not come here).
    if (!h->life->alive) {
        // Its target is gone: stop without touching it. Inside a sequence it just stays out.
        if (!(h->flags & kNested)) markDead(slot);
        return;
    }
    // Time includes the delay, so play below is the time since the delay ran out.
    h->time = time;
    const uint16_t flags = h->flags;
    double play = time - h->delay;
    if (play + Time::kTolerance < 0) {
        // A started tween can be back inside its delay when its sequence rewinds or runs
        // backwards; it then shows its start value.
        if (flags & kStarted) render(slot, 0, 0.0);
        return;
    }
    if (!(flags & kStarted)) {
        startTween(slot);
        // The getter called by startTween may create tweens and grow hot_, so the pointer is
        // fetched again.
        h = &hot_[slot];
    }
    if (Time::reached(play, h->length)) {
        // The final loop is drawn at exactly its end rather than at the overshoot. With 3 loops
        // that is loop 2; with 2 yoyo loops it is loop 1, which ends on the start value. This
        // frame runs onComplete but not onUpdate.
        render(slot, std::max(h->loops, 1) - 1, 1.0);
        reachEnd(slot);
        return;
    }
    // Moved back from its end by a sequence, the tween may report completion again on the next
    // pass.
    if (flags & kCompleted) h->flags &= static_cast<uint16_t>(~kCompleted);
    // Loops played so far. `play` is at least -kTolerance here, so the rounded count is never
    // negative and truncating it is taking its floor; the fraction left is below 1.
    const double loops = play * h->invDuration;
    // At duration 2, a play time of 5 gives 2.5 loops: loop 2, half way through. The tolerance
    // counts a time just short of a boundary as the next loop, which can leave x slightly
    // negative, hence the floor of 0 below.
    const auto loop = static_cast<int64_t>(loops + Time::kTolerance * h->invDuration);
    const double x = loops - static_cast<double>(loop);
    render(slot, loop, x > 0 ? x : 0.0);
    // Read again rather than kept: fewer values live across the ease.
    if (h->flags & kHasUpdate) cold_[slot].onUpdate();
}

[[gnu::always_inline]] inline void TweenScheduler::advance(uint32_t slot, double time) {
    if (hot_[slot].kind == TweenKind::Sequence)
        advanceSequence(slot, time);
    else
        advanceTween(slot, time);
}

void TweenScheduler::update(double scaledDelta, double unscaledDelta) {
    // A callback may call update again. Counting the depth leaves compacting to the outermost
    // pass, so running_ does not shift under an outer loop.
    ++depth_;
    // Tweens made by callbacks during this pass first move on the next one.
    const size_t count = running_.size();
    for (size_t i = 0; i < count; ++i) {
        const uint32_t slot = running_[i];
        const TweenHot& h = hot_[slot];
        // Nested tweens are moved by their sequence. Tweens born this frame wait for the next one,
        // so their first step does not include time from before they existed.
        if ((h.flags & (kDead | kNested)) | (h.born == frame_)) continue;
        const double dt = ((h.flags & kUnscaled) ? unscaledDelta : scaledDelta) * h.timeScale;
        // Standing time holds started tweens, but one not yet started is still advanced. Without a
        // delay it then takes its start value and shows it even at time scale 0.
        if (dt <= 0 && (h.flags & kStarted)) continue;
        advance(slot, h.time + dt);
    }
    if (--depth_ == 0) compact();
}

void TweenScheduler::startTween(uint32_t slot) {
    // Set first, as it marks the one time that the start value is captured and a relative end
    // resolved.
    hot_[slot].flags |= kStarted;
    if (!(hot_[slot].flags & kFromSet)) {
        // Kept in a local while the getter runs, because the getter can grow hot_ and move the
        // record.
        Vec4 from = hot_[slot].from;
        if (hot_[slot].kind == TweenKind::Direct)
            from = Vec4(*hot_[slot].out, 0, 0, 0);
        else if (cold_[slot].get)
            from = cold_[slot].get();
        hot_[slot].from = from;
    }
    TweenHot& h = hot_[slot];
    // Comes after the start value is known: from 3 with an offset of 2 ends at 5. For rotations
    // the offset multiplies from the left, so it is applied on top of the start rotation.
    if (h.flags & kRelative) {
        if (h.kind == TweenKind::Slerp)
            h.to = fromQuat(glm::normalize(toQuat(h.to) * toQuat(h.from)));
        else
            h.to = h.from + h.to;
    }
}

void TweenScheduler::renderEased(uint32_t slot, float e, float steps) {
    const TweenHot& h = hot_[slot];
    switch (h.kind) {
    case TweenKind::Lerp:
        // The same formula as the plain float in render, on all four components; parts a value
        // does not have stay unused.
        renderValue(slot, h.from + (h.to - h.from) * (e + steps));
        return;
    case TweenKind::Slerp: {
        const Quat from = toQuat(h.from);
        const Quat to = toQuat(h.to);
        Quat q = glm::slerp(from, to, e);
        // The whole turn from start to end is applied once more per finished loop. From 0 to 90
        // degrees about one axis, loop 2 at eased 0.5 gives 45 + 180 = 225 degrees.
        if (steps > 0) q = glm::pow(to * glm::inverse(from), steps) * q;
        renderValue(slot, fromQuat(glm::normalize(q)));
        return;
    }
    case TweenKind::Shake: {
        // The path ends in a zero offset, so a shake finishes at the value it started from; the
        // end value plays no part.
        Vec2 v = Vec2(h.from) + shakeOffset(cold_[slot].shakePath, e);
        if (cold_[slot].snap) v = glm::round(v);
        renderValue(slot, Vec4(v, 0, 0));
        return;
    }
    case TweenKind::Direct:  // written by render itself
    case TweenKind::Sequence:
        return;
    }
}

// Draws progress 0 of loop 0 without marking the tween as started, so the delay and the start step
// still follow as usual.
void TweenScheduler::showStart(uint32_t slot) { render(slot, 0, 0.0); }

void TweenScheduler::renderValue(uint32_t slot, const Vec4& value) {
    if (cold_[slot].set) cold_[slot].set(value);
}

double TweenScheduler::mapSequence(uint32_t slot, int64_t loop, double local) const {
    // Negative means before the loop's first instant and passes unchanged, so that calls placed at
    // 0 still count as crossed.
    if (local < 0) return local;
    const TweenHot& h = hot_[slot];
    const double d = h.duration;
    // With duration 4 and linear ease, local time 1 in an odd yoyo loop maps to 3 and falls as the
    // loop goes on, which makes moveSequence run backwards.
    double y = (h.loopType == LoopType::Yoyo && (loop & 1)) ? d - local : local;
    if (h.ease != Ease::Linear && d > 0) y = d * evaluateEase(h.ease, static_cast<float>(y / d));
    return y;
}

void TweenScheduler::advanceSequence(uint32_t slot, double time) {
    TweenHot* h = &hot_[slot];
    h->time = time;
    if (!(h->flags & kStarted)) {
        // During the delay no child is touched and onUpdate does not run.
        if (!Time::reached(time, h->delay)) return;
        h->flags |= kStarted;
    }
    const double d = h->duration;
    const bool yoyo = h->loopType == LoopType::Yoyo;
    double play = std::max(0.0, time - h->delay);
    // A sequence without length is done at its first step after the delay, even when set to loop
    // forever.
    bool done = d <= 0;
    if (!done && h->loops >= 0 && Time::reached(play, d * h->loops)) done = true;

    int64_t loop1 = 0;
    double local1 = 0;
    if (done) {
        loop1 = std::max(h->loops, 1) - 1;
        local1 = std::max(d, 0.0);
    } else {
        // At duration 2, a play time of 5 is loop 2 at local time 1. The tolerance moves a time
        // just under a boundary into the next loop, with the local time held at 0.
        loop1 = static_cast<int64_t>(std::floor((play + Time::kTolerance) / d));
        local1 = std::max(0.0, play - static_cast<double>(loop1) * d);
    }
    const int64_t loop0 = cold_[slot].lastLoop;
    const double local0 = cold_[slot].lastLocal;
    // Loops passed in one step are played through rather than skipped. At duration 2, going from
    // loop 0 at 1.5 to loop 2 at 0.5 moves 1.5 to 2, then 0 to 2, then 0 to 0.5, so no call is
    // missed.
    if (loop1 > loop0 || (loop1 == loop0 && local1 >= local0)) {
        for (int64_t loop = loop0; loop <= loop1; ++loop) {
            double a = local0;
            if (loop > loop0) {
                // Any type but Yoyo starts over: the children go back to their start values and
                // the loop begins at -1, so calls at 0 run again. Incremental therefore acts like
                // Restart for a sequence. A yoyo loop goes on from where the last one turned.
                if (!yoyo) rewindSequence(slot);
                a = yoyo ? 0.0 : -1.0;
            }
            const double b = loop == loop1 ? local1 : d;
            moveSequence(slot, mapSequence(slot, loop, a), mapSequence(slot, loop, b));
            // A callback may have killed the sequence; its position must not be stored, nor its
            // end reported, after that.
            if (hot_[slot].flags & kDead) return;
        }
    } else {
        // Only a nested sequence is moved back (by its parent's yoyo or rewind); it plays once.
        moveSequence(slot, mapSequence(slot, loop0, local0), mapSequence(slot, loop1, local1));
        if (hot_[slot].flags & kDead) return;
    }
    // The stored position is where the next step starts, and so decides which calls are still to
    // come.
    cold_[slot].lastLoop = loop1;
    cold_[slot].lastLocal = local1;

    if (done) {
        reachEnd(slot);
        return;
    }
    h = &hot_[slot];
    h->flags &= static_cast<uint16_t>(~kCompleted);
    if (h->flags & kHasUpdate) cold_[slot].onUpdate();
}

void TweenScheduler::moveSequence(uint32_t slot, double from, double to) {
    const bool forward = to >= from;
    const size_t count = cold_[slot].entries.size();
    for (size_t k = 0; k < count; ++k) {
        if (hot_[slot].flags & kDead) return;
        // Going backwards, entries are visited last to first. Where several write the same value,
        // the earlier one then has the last word, the reverse of playing forwards.
        const size_t index = forward ? k : count - 1 - k;
        const TweenEntry& entry = cold_[slot].entries[index];
        if (entry.call) {
            // Calls run only when moving forwards, and when their start lies after from and up to
            // to. Moving 1 to 2 runs a call at 2; the next move, from 2, does not run it again.
            if (forward && !Time::reached(from, entry.start) && Time::reached(to, entry.start)) {
                // Copied because the call may add entries to this sequence, which can move the
                // stored function while it runs.
                auto call = entry.call;
                call();
            }
            continue;
        }
        const uint32_t child = entry.child;
        if (hot_[child].flags & kDead) continue;
        double childTime = 0;
        if (forward) {
            if (!Time::reached(to, entry.start)) continue;
            // A child that is already over is held at its end: start 1 and span 2 at sequence time
            // 5 gives min(4, 2) = 2.
            childTime = std::min(to - entry.start, entry.span);
        } else {
            // Children that had not begun by from have nothing to undo. Those whose start is
            // passed on the way back are held at 0, their beginning.
            if (!Time::reached(from, entry.start)) continue;
            childTime = std::max(to - entry.start, 0.0);
        }
        // A child already at this time is left alone. Finished children therefore stop writing to
        // their target on each frame and do not override later entries for the same value. The
        // exact comparison works because the held times repeat unchanged.
        if ((hot_[child].flags & kStarted) && hot_[child].time == childTime) continue;
        advance(child, childTime);
    }
}

void TweenScheduler::rewindSequence(uint32_t slot) {
    const size_t count = cold_[slot].entries.size();
    // Last to first, so that the earliest entry on a value writes its start value last.
    for (size_t k = count; k-- > 0;) {
        const TweenEntry& entry = cold_[slot].entries[k];
        if (entry.call) continue;
        const uint32_t child = entry.child;
        // An unstarted child has no start value captured yet, so there is nothing to put back.
        if ((hot_[child].flags & kDead) || !(hot_[child].flags & kStarted)) continue;
        advance(child, 0.0);
    }
}

void TweenScheduler::reachEnd(uint32_t slot) {
    // A nested tween stays for its sequence, which may play it again; it reports its end once per pass.
    TweenHot& h = hot_[slot];
    if (!(h.flags & kNested)) {
        finish(slot);
    } else if (!(h.flags & kCompleted)) {
        // Set before the callback, so a completion asked for from inside it does not report the
        // end twice.
        h.flags |= kCompleted;
        if (cold_[slot].onComplete) cold_[slot].onComplete();
    }
}

void TweenScheduler::finish(uint32_t slot) {
    // Marked dead before onComplete runs, so the handle already reads as inactive there and
    // killing it again does nothing.
    hot_[slot].flags |= kDead | kCompleted;
    dirty_ = true;
    if (cold_[slot].onComplete) cold_[slot].onComplete();
}

void TweenScheduler::completeNow(uint32_t slot) {
    TweenHot& h = hot_[slot];
    if (h.flags & kDead) return;
    // Without its target there is no value to show, so the tween ends quietly and onComplete is
    // not run.
    if (h.life && !h.life->alive) {
        markDead(slot);
        return;
    }
    if (h.flags & kNested) {
        // Inside a sequence: show its end once, then leave the sequence without it.
        if (!(h.flags & kCompleted)) advance(slot, spanOf(slot));
        // The entry stays in the sequence, but moves pass over dead children from now on.
        markDead(slot);
        return;
    }
    if (h.kind == TweenKind::Sequence) {
        if (h.loops >= 0 || h.duration <= 0) {
            // This is the time of the very end. advanceSequence plays through everything left,
            // including calls, and reaches finish by itself.
            advanceSequence(slot, h.delay + static_cast<double>(h.duration) * std::max(h.loops, 1));
            return;
        }
        // An endless sequence ends at the end of the loop it is in.
        if (!(h.flags & kStarted)) h.flags |= kStarted;
        const int64_t loop = cold_[slot].lastLoop;
        // Plays the rest of the current loop, in whichever direction that loop runs.
        moveSequence(slot, mapSequence(slot, loop, cold_[slot].lastLocal), mapSequence(slot, loop, h.duration));
        if (!(hot_[slot].flags & kDead)) finish(slot);
        return;
    }
    if (h.loops >= 0 || h.duration <= 0) {
        // With delay 1, duration 2 and 3 loops this is time 7. Advancing normally finishes the
        // tween already, and the check that follows keeps onComplete from running twice.
        advanceTween(slot, h.delay + static_cast<double>(h.duration) * std::max(h.loops, 1));
        if (!(hot_[slot].flags & kDead)) finish(slot);
        return;
    }
    if (!(h.flags & kStarted)) startTween(slot);
    const double play = std::max(0.0, hot_[slot].time - hot_[slot].delay);
    // An endless tween ends on the last value of the loop it is in: a play time of 5 at duration 2
    // draws the end of loop 2.
    render(slot, static_cast<int64_t>(std::floor(play / hot_[slot].duration)), 1.0);
    if (!(hot_[slot].flags & kDead)) finish(slot);
}

void TweenScheduler::markDead(uint32_t slot) {
    // The slot stays occupied until compact, so loops and callbacks still holding its number do
    // not meet another tween there.
    hot_[slot].flags |= kDead;
    dirty_ = true;
}

void TweenScheduler::release(uint32_t slot) {
    TweenCold& c = cold_[slot];
    // A sequence owns its children, so their slots go with it. Entries that are calls have no
    // child to release.
    for (const TweenEntry& e : c.entries)
        if (!e.call) release(e.child);
    // From here on, handles to the old tween no longer match, even after the slot is given out
    // again.
    ++c.generation;
    c.parent = kNoSlot;
    c.target = nullptr;
    c.owner = nullptr;
    c.lifeOwner.reset();
    // Clearing the functions also frees whatever they captured, instead of keeping it until the
    // slot is reused.
    c.get = nullptr;
    c.set = nullptr;
    c.onComplete = nullptr;
    c.onUpdate = nullptr;
    c.entries.clear();
    c.shakePath.clear();
    hot_[slot] = TweenHot{};
    // A free slot reads as dead, so a lookup or pass that meets it ignores it.
    hot_[slot].flags = kDead;
    free_.push_back(slot);
}

void TweenScheduler::compact() {
    if (!dirty_) return;
    dirty_ = false;
    size_t kept = 0;
    for (size_t i = 0; i < running_.size(); ++i) {
        const uint32_t slot = running_[i];
        const uint16_t flags = hot_[slot].flags;
        // Tested before kDead on purpose: a nested tween leaves the running list but is released
        // by its sequence, so a killed child must not be released here as well.
        if (flags & kNested) continue;
        if (flags & kDead) {
            release(slot);
            continue;
        }
        // Survivors slide down in their old order, so tweens keep advancing in the order they were
        // made.
        running_[kept++] = slot;
    }
    running_.resize(kept);
}

// ---------------------------------------------------------------- making tweens

uint32_t TweenScheduler::allocate(TweenKind kind, const Object* target, float duration) {
    lazyAttach();
    uint32_t slot = 0;
    if (!free_.empty()) {
        // The most recently freed slot is reused first; its generation was already raised by
        // release.
        slot = free_.back();
        free_.pop_back();
    } else {
        slot = static_cast<uint32_t>(hot_.size());
        hot_.emplace_back();
        cold_.emplace_back();
    }
    TweenHot& h = hot_[slot];
    h = TweenHot{};
    h.kind = kind;
    h.duration = duration > 0 ? duration : 0.0f;
    h.measure();
    // Makes update pass over the tween for the rest of this frame.
    h.born = runtime_ ? runtime_->time().frameCount() : kNoFrame;
    TweenCold& c = cold_[slot];
    c.lastLoop = 0;
    // Before the first instant, so a sequence's first move crosses calls placed at 0.
    c.lastLocal = -1;
    c.lastStart = 0;
    c.snap = false;
    c.target = target;
    if (target) {
        c.lifeOwner = target->lifetime();
        // The frame loop reads this plain pointer, while lifeOwner in the cold record keeps what
        // it points to alive. Both have to be set and cleared together.
        h.life = c.lifeOwner.get();
        // Remembering the game object lets a kill aimed at it also reach tweens on its components.
        if (auto* component = dynamic_cast<const Component*>(target)) c.owner = &component->gameObject();
    }
    running_.push_back(slot);
    return slot;
}

TweenHandle TweenScheduler::handleFor(uint32_t slot) { return TweenHandle(*this, slot, cold_[slot].generation); }

TweenHot* TweenScheduler::hotFor(uint32_t slot, uint32_t generation) {
    // A dead tween is refused at once, before its slot is released, so its handle turns inactive
    // in the same call that killed it.
    if (slot >= hot_.size() || cold_[slot].generation != generation || (hot_[slot].flags & kDead)) return nullptr;
    return &hot_[slot];
}

TweenCold* TweenScheduler::coldFor(uint32_t slot, uint32_t generation) {
    return hotFor(slot, generation) ? &cold_[slot] : nullptr;
}

TweenHandle TweenScheduler::makeLerp(const Object& target, std::function<Vec4()> get,
                                     std::function<void(const Vec4&)> set, const Vec4& end, float duration, TweenKind kind) {
    // The getter is only stored here. It runs when the tween starts, so the start value is the one
    // found after the delay.
    const uint32_t slot = allocate(kind, &target, duration);
    hot_[slot].to = end;
    cold_[slot].get = std::move(get);
    cold_[slot].set = std::move(set);
    return handleFor(slot);
}

TweenHandle TweenScheduler::to(const Object& target, float& value, float end, float duration) {
    const uint32_t slot = allocate(TweenKind::Direct, &target, duration);
    // The tween writes through this address while target is alive, so the float must live at least
    // as long, as a field of the target does.
    hot_[slot].out = &value;
    hot_[slot].to = Vec4(end, 0, 0, 0);
    return handleFor(slot);
}

TweenHandle TweenScheduler::to(const Object& target, std::function<float()> get, std::function<void(float)> set,
                               float end, float duration) {
    return makeLerp(
        target, [get = std::move(get)] { return Vec4(get(), 0, 0, 0); },
        [set = std::move(set)](const Vec4& v) { set(v.x); }, Vec4(end, 0, 0, 0), duration);
}

TweenHandle TweenScheduler::toInt(const Object& target, std::function<int()> get, std::function<void(int)> set,
                                  int end, float duration) {
    // Steps are rounded to the nearest integer rather than cut off, so 2.6 is set as 3 and the end
    // value is met exactly.
    return makeLerp(
        target, [get = std::move(get)] { return Vec4(static_cast<float>(get()), 0, 0, 0); },
        [set = std::move(set)](const Vec4& v) { set(static_cast<int>(std::lround(v.x))); },
        Vec4(static_cast<float>(end), 0, 0, 0), duration);
}

TweenHandle TweenScheduler::toVec2(const Object& target, std::function<Vec2()> get, std::function<void(Vec2)> set,
                                   const Vec2& end, float duration) {
    return makeLerp(
        target, [get = std::move(get)] { return Vec4(get(), 0, 0); },
        [set = std::move(set)](const Vec4& v) { set(Vec2(v)); }, Vec4(end, 0, 0), duration);
}

TweenHandle TweenScheduler::toVec3(const Object& target, std::function<Vec3()> get, std::function<void(Vec3)> set,
                                   const Vec3& end, float duration) {
    return makeLerp(
        target, [get = std::move(get)] { return Vec4(get(), 0); },
        [set = std::move(set)](const Vec4& v) { set(Vec3(v)); }, Vec4(end, 0), duration);
}

TweenHandle TweenScheduler::toColor(const Object& target, std::function<Color()> get,
                                    std::function<void(Color)> set, const Color& end, float duration) {
    return makeLerp(
        target,
        [get = std::move(get)] {
            const Color c = get();
            return Vec4(c.r, c.g, c.b, c.a);
        },
        [set = std::move(set)](const Vec4& v) { set(Color{v.x, v.y, v.z, v.w}); }, Vec4(end.r, end.g, end.b, end.a),
        duration);
}

TweenHandle TweenScheduler::toAlpha(const Object& target, std::function<Color()> get,
                                    std::function<void(Color)> set, float end, float duration) {
    // The colour is read again at each step and only its alpha replaced, so red, green and blue
    // can change during the fade. Both lambdas need the getter, so the first copies it instead of
    // moving it.
    return makeLerp(
        target, [get] { return Vec4(get().a, 0, 0, 0); },
        [get, set = std::move(set)](const Vec4& v) {
            Color c = get();
            c.a = v.x;
            set(c);
        },
        Vec4(end, 0, 0, 0), duration);
}

TweenHandle TweenScheduler::move(Transform& t, const Vec3& end, float duration) {
    // The bare pointer is enough, as the transform is also the tween's target and its life is
    // checked before each step.
    Transform* p = &t;
    return makeLerp(
        t, [p] { return Vec4(p->position(), 0); }, [p](const Vec4& v) { p->setPosition(Vec3(v)); }, Vec4(end, 0),
        duration);
}

TweenHandle TweenScheduler::moveLocal(Transform& t, const Vec3& end, float duration) {
    Transform* p = &t;
    return makeLerp(
        t, [p] { return Vec4(p->localPosition(), 0); }, [p](const Vec4& v) { p->setLocalPosition(Vec3(v)); },
        Vec4(end, 0), duration);
}

TweenHandle TweenScheduler::rotate(Transform& t, const Vec3& endEuler, float duration) {
    Transform* p = &t;
    // The Slerp kind makes the four components blend as a rotation instead of one by one.
    return makeLerp(
        t, [p] { return fromQuat(p->rotation()); }, [p](const Vec4& v) { p->setRotation(toQuat(v)); },
        fromQuat(quatFromEuler(endEuler)), duration, TweenKind::Slerp);
}

TweenHandle TweenScheduler::rotateLocal(Transform& t, const Vec3& endEuler, float duration) {
    Transform* p = &t;
    return makeLerp(
        t, [p] { return fromQuat(p->localRotation()); }, [p](const Vec4& v) { p->setLocalRotation(toQuat(v)); },
        fromQuat(quatFromEuler(endEuler)), duration, TweenKind::Slerp);
}

TweenHandle TweenScheduler::scale(Transform& t, float end, float duration) { return scale(t, Vec3(end), duration); }

TweenHandle TweenScheduler::scale(Transform& t, const Vec3& end, float duration) {
    Transform* p = &t;
    return makeLerp(
        t, [p] { return Vec4(p->localScale(), 0); }, [p](const Vec4& v) { p->setLocalScale(Vec3(v)); },
        Vec4(end, 0), duration);
}

TweenHandle TweenScheduler::shake(const Object& target, std::function<Vec2()> get, std::function<void(Vec2)> set,
                                  float duration, float strength, int vibrato, float randomness, bool snapping,
                                  bool fadeOut) {
    const uint32_t slot = allocate(TweenKind::Shake, &target, duration);
    TweenCold& c = cold_[slot];
    c.get = [get = std::move(get)] { return Vec4(get(), 0, 0); };
    c.set = [set = std::move(set)](const Vec4& v) { set(Vec2(v)); };
    c.snap = snapping;
    // vibrato counts points per second: 10 over 0.5 seconds makes 5. At least two are kept, one
    // swing and the return to zero.
    const int points = std::max(2, static_cast<int>(std::lround(std::max(0, vibrato) * std::max(duration, 0.0f))));
    // With no randomness each swing is exactly opposite the one before, so the shake stays on one
    // line.
    const float spread = std::clamp(randomness, 0.0f, 180.0f);
    float angle = Random::range(0.0f, 360.0f);
    for (int i = 0; i < points - 1; ++i) {
        // With strength 8 and 5 points, fading out gives swings of 8, 6, 4 and 2 before the
        // closing zero.
        const float swing = fadeOut ? strength * (1.0f - static_cast<float>(i) / static_cast<float>(points - 1))
                                    : strength;
        const float radians = glm::radians(angle);
        c.shakePath.push_back(swing * Vec2(std::cos(radians), std::sin(radians)));
        // Each new direction swings back past the centre, spread around the opposite one.
        angle += 180.0f + Random::range(-spread, spread);
    }
    c.shakePath.push_back(Vec2(0));
    // Linear progress gives each segment of the path the same share of the duration.
    hot_[slot].ease = Ease::Linear;
    return handleFor(slot);
}

TweenSequence TweenScheduler::sequence() {
    // Begins with no target and no length; nest extends it as children are placed.
    const uint32_t slot = allocate(TweenKind::Sequence, nullptr, 0);
    hot_[slot].ease = Ease::Linear;
    return TweenSequence(*this, slot, cold_[slot].generation);
}

double TweenScheduler::spanOf(uint32_t slot) const {
    const TweenHot& h = hot_[slot];
    // A delay of 0.5 and 3 loops of 2 seconds span 6.5. An endless loop count is taken as a single
    // play.
    return static_cast<double>(h.delay) + static_cast<double>(h.duration) * std::max(h.loops, 1);
}

void TweenScheduler::nest(uint32_t sequence, uint32_t generation, const TweenHandleBase& child, double start) {
    if (!hotFor(sequence, generation) || child.scheduler() != this) return;
    const uint32_t c = child.slot_;
    TweenHot* ch = hotFor(c, child.generation_);
    // A tween can belong to one sequence only and must be added before it starts; otherwise the
    // request is ignored.
    if (!ch || (ch->flags & (kNested | kStarted))) return;
    // Walking up through the parents refuses a sequence placed inside itself, directly or further
    // down, which would make moving and releasing recurse without end.
    for (uint32_t s = sequence; s != kNoSlot; s = cold_[s].parent)
        if (s == c) return;
    ch->flags |= kNested;
    ch->time = -1;
    // An endless child would give the sequence no end, so it plays once. A nested sequence also
    // plays once, whatever its own loop count was.
    if (ch->loops < 0 || ch->kind == TweenKind::Sequence) ch->loops = 1;
    ch->measure();
    cold_[c].parent = sequence;
    const double at = std::max(start, 0.0);
    // Fixed at this moment: changing the child's delay or loops afterwards does not alter the room
    // it has in the sequence.
    const double span = spanOf(c);
    cold_[sequence].entries.push_back({at, span, c, {}});
    cold_[sequence].lastStart = at;
    // Grows to cover the child but does not shrink: length 4 with a child at 3 spanning 2 becomes
    // 5.
    hot_[sequence].duration = static_cast<float>(std::max<double>(hot_[sequence].duration, at + span));
    // Makes the next compact take the child out of the running list.
    dirty_ = true;
}

// ---------------------------------------------------------------- by target

bool TweenScheduler::matches(uint32_t slot, const Object* target) const {
    const TweenCold& c = cold_[slot];
    // A sequence has no target of its own and matches through any live child, at any depth.
    if (c.target == target || c.owner == target) return true;
    for (const TweenEntry& e : c.entries)
        if (!e.call && !(hot_[e.child].flags & kDead) && matches(e.child, target)) return true;
    return false;
}

int TweenScheduler::kill(const Object& target, bool complete) {
    int count = 0;
    // The count is fixed first, so tweens started by completion callbacks are not caught by the
    // same kill.
    const size_t n = running_.size();
    for (size_t i = 0; i < n; ++i) {
        const uint32_t slot = running_[i];
        // Nested tweens are not ended one by one: a match inside a sequence ends the whole
        // sequence and counts once.
        if ((hot_[slot].flags & (kDead | kNested)) || !matches(slot, &target)) continue;
        ++count;
        if (complete)
            completeNow(slot);
        else
            markDead(slot);
    }
    return count;
}

int TweenScheduler::killAll(bool complete) {
    int count = 0;
    const size_t n = running_.size();
    for (size_t i = 0; i < n; ++i) {
        const uint32_t slot = running_[i];
        // Counts and ends top-level entries; children go with their sequence.
        if (hot_[slot].flags & (kDead | kNested)) continue;
        ++count;
        if (complete)
            completeNow(slot);
        else
            markDead(slot);
    }
    return count;
}

bool TweenScheduler::isTweening(const Object& target) const {
    // Tweens still waiting in their delay count too.
    for (uint32_t slot : running_)
        if (!(hot_[slot].flags & (kDead | kNested)) && matches(slot, &target)) return true;
    return false;
}

// A sequence counts as one, however many tweens it holds.
int TweenScheduler::activeCount() const {
    int count = 0;
    for (uint32_t slot : running_)
        if (!(hot_[slot].flags & (kDead | kNested))) ++count;
    return count;
}

} // namespace engine
