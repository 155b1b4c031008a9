#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/reflect.h"

namespace engine {
class Image;
class Text;
} // namespace engine

namespace game {

// A mode's progress as a bar and a percentage: the share of its levels reached, filled from empty
// each time it is shown.
class Percentagebar : public engine::Component {
public:
    engine::Ref<engine::Text> perTxt;
    engine::Ref<engine::Image> fillbar;
    float tempfillbar = 0;
    int modenumber = 1;

    void onEnable() override;

    static void reflect(engine::Reflector<Percentagebar>& r);
};

} // namespace game
