/*
 * Repaints only when the settings version differs from the one last painted, which keeps the
 * per-frame check small; enabling paints whatever the version.
 */
#include "game/ui/ColourCue.h"

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/state/settings.h"

namespace game {

void ColourCue::onEnable() { paint(); }

void ColourCue::update() {
    if (Settings::of(gameObject().runtime()).version != shown_) paint();
}

void ColourCue::paint() {
    const Settings& s = Settings::of(gameObject().runtime());
    // Recorded before the lookup, so an object with neither an Image nor a Text is not retried
    // every frame.
    shown_ = s.version;
    engine::Color c = s.colourBlind ? safeColor : normalColor;
    if (auto* image = gameObject().getComponent<engine::Image>()) image->setColor(c);
    else if (auto* text = gameObject().getComponent<engine::Text>()) text->setColor(c);
}

void ColourCue::reflect(engine::Reflector<ColourCue>& r) {
    r.field("normalColor", &ColourCue::normalColor).field("safeColor", &ColourCue::safeColor);
}

} // namespace game
