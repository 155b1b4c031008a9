/*
 * Lists a label's stored settings and two of its setters for the reflector under string names,
 * which stay the same when a member is renamed.
 */
#include "engine/ui/text.h"

namespace engine {

void Text::reflect(Reflector<Text>& r) {
    r.field("text", &Text::text_)
        .field("color", &Text::color_)
        .field("fontSize", &Text::fontSize_)
        .field("minFontSize", &Text::minFontSize_)
        .field("alignment", &Text::alignment_)
        .field("richText", &Text::richText_)
        .field("font", &Text::font_)
        .field("raycastTarget", &Text::raycastTarget_)
        .method("SetText", &Text::setText)
        .method("SetAlpha", &Text::setAlpha);
}

} // namespace engine
