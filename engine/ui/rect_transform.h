#pragma once

#include "engine/core/math.h"
#include "engine/core/reflect.h"
#include "engine/core/transform.h"

namespace engine {

// An axis-aligned rectangle; `min` is the lower-left corner (screen space is Y up, origin at the
// lower-left corner of the screen, in pixels).
struct Rect {
    Vec2 min{0, 0};
    Vec2 size{0, 0};

    Vec2 max() const { return min + size; }
    Vec2 center() const { return min + size * 0.5f; }
    bool contains(Vec2 p) const { return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y; }
    bool operator==(const Rect&) const = default;
};

// The transform of a UI element: a rectangle placed inside its parent's rectangle by anchors
// (fractions of the parent), a pivot (fraction of itself), an offset of the pivot from the anchors
// and a size added to the anchors' span. Layout uses anchoredPosition and localScale (x, y);
// localPosition and rotation play no part in it.
class RectTransform : public Transform {
public:
    Vec2 anchorMin() const { return anchorMin_; }
    void setAnchorMin(Vec2 v) { anchorMin_ = v; }
    Vec2 anchorMax() const { return anchorMax_; }
    void setAnchorMax(Vec2 v) { anchorMax_ = v; }
    Vec2 pivot() const { return pivot_; }
    void setPivot(Vec2 v) { pivot_ = v; }
    Vec2 anchoredPosition() const { return anchoredPosition_; }
    void setAnchoredPosition(Vec2 v) { anchoredPosition_ = v; }
    Vec2 sizeDelta() const { return sizeDelta_; }
    void setSizeDelta(Vec2 v) { sizeDelta_ = v; }

    // The element's rectangle on a screen of the given size (pixels). Inside a world-space canvas
    // it is in the canvas's own units (no camera projection yet).
    Rect screenRect(Vec2 screenSize) const;
    // Its own rectangle in its local units, relative to its pivot (as a layout child sees it).
    Rect rect(Vec2 screenSize) const;
    // Multiplies canvas units into screen pixels at this element (canvas scale and local scales).
    Vec2 scaleToScreen(Vec2 screenSize) const;

    static void reflect(Reflector<RectTransform>& r);

private:
    // Maps this element's local units (origin at its pivot) to screen space: screen = origin + scale * p.
    struct Placement {
        Vec2 origin;
        Vec2 scale;
        Rect local;
    };
    Placement placement(Vec2 screenSize) const;

    Vec2 anchorMin_{0.5f, 0.5f};
    Vec2 anchorMax_{0.5f, 0.5f};
    Vec2 pivot_{0.5f, 0.5f};
    Vec2 anchoredPosition_{0, 0};
    Vec2 sizeDelta_{100, 100};
};

} // namespace engine
