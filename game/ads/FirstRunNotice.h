#pragma once

#include "engine/core/runtime.h"

namespace game {

// Whether the first-run privacy notice is on screen (one per runtime). The boot screen says so;
// the first app-open ad waits while it is, so that the ad never covers the notice.
struct FirstRunNotice {
    bool onScreen = false;

    static FirstRunNotice& of(engine::Runtime& runtime) { return runtime.service<FirstRunNotice>(); }
};

} // namespace game
