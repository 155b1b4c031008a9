/*
 * Both SetObjectiveText overloads choose a slot, blank it, store the text in typingtxt and start
 * type(), which writes it and then reveals the OK button at the same index. index_ and typingtxt
 * carry the request to that routine, so they must be set before it starts.
 */
#include "game/environment/AutoTyping.h"

#include "engine/core/game_object.h"
#include "engine/ui/text.h"
#include "game/state/soundManager.h"

namespace game {

void AutoTyping::onEnable() {
    if (ingameMessagePanel) ingameMessagePanel->setActive(false);
    for (auto& label : cointaintxt)
        if (label) label->setText("");
    for (auto& button : ok)
        if (button) button->setActive(false);
}

// An index outside the list or an empty label reference is ignored, so callers need no check of
// their own.
void AutoTyping::setSlot(const std::string& text) {
    if (index_ >= 0 && index_ < static_cast<int>(cointaintxt.size()) && cointaintxt[index_])
        cointaintxt[index_]->setText(text);
}

void AutoTyping::SetObjectiveText(const std::string& objectivetxt) {
    index_ = 0;
    setSlot("");
    typingtxt = objectivetxt;
    startRoutine(type());
}

void AutoTyping::SetObjectiveText(const std::string& objectivetxt, int index) {
    index_ = index;
    if (ingameMessagePanel) ingameMessagePanel->setActive(true);
    setSlot("");
    typingtxt = objectivetxt;
    startRoutine(type());
}

engine::Routine AutoTyping::type() {
    // The slot is copied before the wait: if another message changes index_ during that frame,
    // this routine still reveals its own button.
    int slot = index_;
    setSlot(typingtxt);
    co_await engine::nextFrame();
    if (slot >= 0 && slot < static_cast<int>(ok.size()) && ok[slot]) ok[slot]->setActive(true);
}

void AutoTyping::IngameMessageOkPressed() {
    if (soundManager::instance) soundManager::instance->Click();
    if (ingameMessagePanel) ingameMessagePanel->setActive(false);
}

void AutoTyping::reflect(engine::Reflector<AutoTyping>& r) {
    // The name is overloaded, so the typed pointer is needed to pick the version without an index
    // for reflection.
    void (AutoTyping::*objective)(const std::string&) = &AutoTyping::SetObjectiveText;
    r.field("typingtxt", &AutoTyping::typingtxt)
        .field("cointaintxt", &AutoTyping::cointaintxt)
        .field("ingameMessagePanel", &AutoTyping::ingameMessagePanel)
        .field("ok", &AutoTyping::ok)
        .method("SetObjectiveText", objective)
        .method("IngameMessageOkPressed", &AutoTyping::IngameMessageOkPressed);
}

} // namespace game
