#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/reflect.h"
#include "engine/routine/routine.h"
#include "engine/ui/sprite.h"

namespace game {

// A card advertising other games: it shows the next picture every 5 s of real time and, tapped,
// opens the link of the one on show. It picks up where it was each time it is shown again.
class CrossPromotionCard : public engine::Component {
public:
    std::vector<std::string> AppLink;
    std::vector<std::shared_ptr<engine::Sprite>> cpimgs;
    std::vector<std::string> AppName;

    void onEnable() override;

    void DoTheTask();

    int counter() const { return counter_; }

    static void reflect(engine::Reflector<CrossPromotionCard>& r);

private:
    engine::Routine ChangeCP();
    void show();

    int counter_ = 0;
};

} // namespace game
