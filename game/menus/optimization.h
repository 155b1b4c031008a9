#pragma once

#include "engine/core/component.h"

namespace game {

// Holds the game at 60 frames a second and frees assets nothing uses when the system runs low on
// memory. The low-memory handler stays for the rest of the run.
class optimization : public engine::Component {
public:
    static constexpr int kTargetFrameRate = 60;

    void onEnable() override;
};

} // namespace game
