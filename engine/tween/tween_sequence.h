#pragma once

#include <functional>

#include "engine/tween/tween_handle.h"

namespace engine {

// A timeline of tweens, intervals and callbacks played as one tween. Set a tween's own options
// before putting it in: its span (delay plus all its loops) is measured then. A tween inside a
// sequence plays by the sequence's clock; an endless loop count inside one plays once, and a
// nested sequence plays its timeline once.
class TweenSequence : public TweenOptions<TweenSequence> {
public:
    using TweenOptions<TweenSequence>::TweenOptions;

    // After everything so far.
    TweenSequence& append(const TweenHandleBase& tween);
    // At the same place as the previous append, join or insert.
    TweenSequence& join(const TweenHandleBase& tween);
    // At `seconds` from the sequence's start.
    TweenSequence& insert(float seconds, const TweenHandleBase& tween);
    TweenSequence& appendInterval(float seconds);
    TweenSequence& appendCallback(std::function<void()> fn);
    TweenSequence& insertCallback(float seconds, std::function<void()> fn);

    // Length of one loop of the timeline so far.
    float duration() const;
};

} // namespace engine
