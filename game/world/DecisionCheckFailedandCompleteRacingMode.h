#pragma once

#include "engine/core/component.h"
#include "engine/core/reflect.h"

namespace game {

// Switched on when a race is over: wins the level if the player reached the finish first, else
// fails it.
class DecisionCheckFailedandCompleteRacingMode : public engine::Component {
public:
    void onEnable() override;
};

} // namespace game
