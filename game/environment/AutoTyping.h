#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/routine/routine.h"

namespace engine {
class GameObject;
class Text;
} // namespace engine

namespace game {

// Writes objective texts into their slots: whole at once, the slot's OK button one frame later.
class AutoTyping : public engine::Component {
public:
    std::string typingtxt;
    std::vector<engine::Ref<engine::Text>> cointaintxt;
    engine::Ref<engine::GameObject> ingameMessagePanel;
    std::vector<engine::Ref<engine::GameObject>> ok;

    void onEnable() override;

    // The level objective, in slot 0; the message panel is left alone.
    void SetObjectiveText(const std::string& objectivetxt);
    // A later message in slot `index`, shown on the in-game message panel.
    void SetObjectiveText(const std::string& objectivetxt, int index);
    void IngameMessageOkPressed();

    static void reflect(engine::Reflector<AutoTyping>& r);

private:
    engine::Routine type();
    void setSlot(const std::string& text);

    int index_ = 0;
};

} // namespace game
