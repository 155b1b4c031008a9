#pragma once

#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/reflect.h"
#include "engine/ui/font.h"

namespace engine {

enum class TextAlignment {
    UpperLeft = 0, UpperCenter = 1, UpperRight = 2,
    MiddleLeft = 3, MiddleCenter = 4, MiddleRight = 5,
    LowerLeft = 6, LowerCenter = 7, LowerRight = 8
};

// A text label over its rectangle. Rich text lets <b>, <i>, <color=...> and <size=...> tags style
// parts of it; without it the tags are shown as written. Without a font the default one is used.
class Text : public Component {
public:
    const std::string& text() const { return text_; }
    void setText(std::string t) { text_ = std::move(t); }
    Color color() const { return color_; }
    void setColor(Color c) { color_ = c; }
    float alpha() const { return color_.a; }
    void setAlpha(float a) { color_.a = a; }
    int fontSize() const { return fontSize_; }
    void setFontSize(int size) { fontSize_ = size; }
    // 0: the label keeps its size. Otherwise a label that does not fit its box at its size (a
    // number that has grown by digits) is drawn smaller, as large as fits, down to this size.
    int minFontSize() const { return minFontSize_; }
    void setMinFontSize(int size) { minFontSize_ = size; }
    TextAlignment alignment() const { return alignment_; }
    void setAlignment(TextAlignment a) { alignment_ = a; }
    bool richText() const { return richText_; }
    void setRichText(bool r) { richText_ = r; }
    const std::shared_ptr<Font>& font() const { return font_; }
    void setFont(std::shared_ptr<Font> f) { font_ = std::move(f); }
    bool raycastTarget() const { return raycastTarget_; }
    void setRaycastTarget(bool r) { raycastTarget_ = r; }

    static void reflect(Reflector<Text>& r);

private:
    std::string text_;
    Color color_{0.2f, 0.2f, 0.2f, 1};
    int fontSize_ = 14;
    int minFontSize_ = 0;
    TextAlignment alignment_ = TextAlignment::UpperLeft;
    bool richText_ = true;
    std::shared_ptr<Font> font_;
    bool raycastTarget_ = true;
};

} // namespace engine
