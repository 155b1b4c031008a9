#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/reflect.h"

namespace engine {
class Text;
}

namespace game {

// A label showing the stored coin balance, refreshed each time it is shown and whenever the
// balance changes while it is.
class ShowCoins : public engine::Component {
public:
    engine::Ref<engine::Text> coinsTxt;

    void onEnable() override;
    void update() override;
    void showCoins();

    static void reflect(engine::Reflector<ShowCoins>& r);

private:
    unsigned shownChanges_ = 0;
};

} // namespace game
