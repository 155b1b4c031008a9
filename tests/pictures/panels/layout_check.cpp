/*
 * Finds visible texts and buttons that overlap each other or a banner ad, and names them by their
 * paths. The canvases are flattened into one list in which a later entry counts as drawn over an
 * earlier one, so the order of the walk decides what hides what. Elements hidden under an opaque
 * image are dropped before the rest are compared. An empty result means that no overlap was found.
 */
#include "layout_check.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/graphics/ad_overlay.h"
#include "engine/platform/ads/ads_sdk.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_group.h"
#include "engine/ui/ui_system.h"

namespace coachline::test {
namespace {

// Rectangles that share less than this many pixels each way only touch.
constexpr float kTouch = 1;

// Points into the live scene, so it is good only while the objects exist.
struct Drawn {
    engine::GameObject* object;
    engine::Rect rect;
    bool element; // a text or a button; otherwise an opaque image that hides what lies under it
};

std::string pathOf(const engine::GameObject& o) {
    std::string path = o.name();
    for (engine::Transform* t = o.transform().parent(); t; t = t->parent()) path = t->gameObject().name() + "/" + path;
    return path;
}

// Apart, the rectangles give a negative width or height. Spans 0 to 100 and 99 to 200 share 1
// pixel and only touch; from 98 they share 2 and overlap, if the heights do too.
bool overlap(const engine::Rect& a, const engine::Rect& b) {
    float w = std::min(a.max().x, b.max().x) - std::max(a.min.x, b.min.x);
    float h = std::min(a.max().y, b.max().y) - std::max(a.min.y, b.min.y);
    return w > kTouch && h > kTouch;
}

// An image up to a pixel short on each side still counts as covering.
bool inside(const engine::Rect& inner, const engine::Rect& outer) {
    return inner.min.x >= outer.min.x - kTouch && inner.min.y >= outer.min.y - kTouch &&
           inner.max().x <= outer.max().x + kTouch && inner.max().y <= outer.max().y + kTouch;
}

bool isAncestor(const engine::GameObject& a, const engine::GameObject& b) {
    for (engine::Transform* t = b.transform().parent(); t; t = t->parent())
        if (&t->gameObject() == &a) return true;
    return false;
}

// Alpha is passed by value: a group fades its own subtree and leaves its siblings alone.
void collect(engine::GameObject& o, engine::Vec2 screen, float alpha, std::vector<Drawn>& out) {
    if (!o.activeInHierarchy()) return;
    if (auto* group = o.getComponent<engine::UiGroup>()) alpha *= group->alpha();
    if (alpha < 0.05f) return;
    // An object without a rectangle is not recorded, but its children are still visited.
    auto* rt = dynamic_cast<engine::RectTransform*>(&o.transform());
    if (rt) {
        engine::Rect r = rt->screenRect(screen);
        auto* text = o.getComponent<engine::Text>();
        auto* button = o.getComponent<engine::Button>();
        auto* image = o.getComponent<engine::Image>();
        bool shownText = text && text->isActiveAndEnabled() && !text->text().empty() && text->alpha() * alpha > 0.05f;
        bool shownButton = button && button->isActiveAndEnabled();
        // The element case comes first, so a button with an opaque image of its own is listed as a
        // button and hides nothing.
        if (shownText || shownButton)
            out.push_back({&o, r, true});
        else if (image && image->isActiveAndEnabled() && image->alpha() * alpha > 0.99f)
            out.push_back({&o, r, false});
    }
    // Children follow their parent in the list, as they are drawn over it.
    for (engine::Transform* child : o.transform().children()) collect(child->gameObject(), screen, alpha, out);
}

} // namespace

std::vector<std::string> layoutProblems(engine::Runtime& runtime, engine::Vec2 screen) {
    std::vector<engine::Canvas*> canvases;
    engine::UiSystem::of(runtime).rootCanvases(canvases);
    std::vector<Drawn> drawn;
    for (engine::Canvas* canvas : canvases) collect(canvas->gameObject(), screen, 1, drawn);

    std::vector<Drawn> shown;
    for (size_t i = 0; i < drawn.size(); ++i) {
        if (!drawn[i].element) continue;
        bool hidden = false;
        // A single later image must cover the whole element. Images below the element in the
        // hierarchy are passed over, so a button's own background does not hide it.
        for (size_t j = i + 1; j < drawn.size() && !hidden; ++j)
            hidden = !drawn[j].element && !isAncestor(*drawn[i].object, *drawn[j].object) && inside(drawn[i].rect, drawn[j].rect);
        if (!hidden) shown.push_back(drawn[i]);
    }

    std::vector<engine::Rect> ads;
    // A runtime without the ad service simply has no banners to check.
    if (auto* sdk = runtime.findService<engine::ads::AdsSdk>()) {
        std::vector<engine::ads::AdNetwork::BannerPlace> places;
        sdk->network().bannerPlaces(places);
        for (const auto& place : places) ads.push_back(engine::AdOverlay::bannerRect(place.size, place.position, screen));
    }

    std::vector<std::string> problems;
    for (size_t i = 0; i < shown.size(); ++i) {
        // Starting at i + 1 reports each pair once.
        for (size_t j = i + 1; j < shown.size(); ++j) {
            const Drawn& a = shown[i];
            const Drawn& b = shown[j];
            // A label lies on its own button by design.
            if (isAncestor(*a.object, *b.object) || isAncestor(*b.object, *a.object)) continue;
            if (overlap(a.rect, b.rect)) problems.push_back(pathOf(*a.object) + " overlaps " + pathOf(*b.object));
        }
        for (const engine::Rect& ad : ads)
            if (overlap(shown[i].rect, ad))
                problems.push_back(fmt::format("{} lies under the ad at ({}, {}) {}×{}", pathOf(*shown[i].object), ad.min.x,
                                               ad.min.y, ad.size.x, ad.size.y));
    }
    return problems;
}

} // namespace coachline::test
