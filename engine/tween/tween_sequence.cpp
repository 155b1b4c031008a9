/*
 * Places tweens, gaps and callbacks on a sequence's timeline, using TweenHot::duration as the
 * running end. When the handle no longer resolves to a slot, calls change nothing and still chain.
 */
#include "engine/tween/tween_sequence.h"

#include <algorithm>

#include "engine/tween/tween_scheduler.h"

namespace engine {

TweenSequence& TweenSequence::append(const TweenHandleBase& tween) {
    if (TweenHot* h = hot()) scheduler()->nest(slot(), generation(), tween, h->duration);
    return *this;
}

TweenSequence& TweenSequence::join(const TweenHandleBase& tween) {
    // lastStart begins at 0, so joining on an empty sequence starts at its beginning.
    if (TweenCold* c = cold()) scheduler()->nest(slot(), generation(), tween, c->lastStart);
    return *this;
}

TweenSequence& TweenSequence::insert(float seconds, const TweenHandleBase& tween) {
    if (hot()) scheduler()->nest(slot(), generation(), tween, seconds);
    return *this;
}

TweenSequence& TweenSequence::appendInterval(float seconds) {
    if (TweenHot* h = hot()) h->duration += std::max(seconds, 0.0f);
    return *this;
}

TweenSequence& TweenSequence::appendCallback(std::function<void()> fn) {
    if (TweenHot* h = hot()) return insertCallback(h->duration, std::move(fn));
    return *this;
}

TweenSequence& TweenSequence::insertCallback(float seconds, std::function<void()> fn) {
    TweenHot* h = hot();
    if (!h || !fn) return *this;
    const float at = std::max(seconds, 0.0f);
    // The set call marks this as a callback entry, so child 0 names no slot.
    cold()->entries.push_back({at, 0, 0, std::move(fn)});
    // Only a later callback extends the timeline: with duration 2, one at 3 makes it 3, one at 1
    // leaves 2.
    h->duration = std::max(h->duration, at);
    return *this;
}

float TweenSequence::duration() const {
    TweenHot* h = hot();
    return h ? h->duration : 0.0f;
}

} // namespace engine
