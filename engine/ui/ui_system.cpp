/*
 * Finds the UI element under a point and turns pointer events into button callbacks. A frame-start
 * hook runs process(), which handles downs and ups, then ends holds whose button is gone or
 * refuses input, then recounts the holds that remain. Holds live in presses_ between frames.
 * Buttons are kept as Refs and tested again after callbacks, since a handler may destroy them.
 */
#include "engine/ui/ui_system.h"

#include <algorithm>

#include "engine/core/runtime.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/input.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_group.h"

namespace engine {

namespace {

// Images and texts catch pointers if their raycastTarget is set; a button does so without any
// graphic.
bool catchesPointers(const GameObject& o) {
    for (const Image* i : o.getComponents<Image>())
        if (i->isActiveAndEnabled() && i->raycastTarget()) return true;
    for (const Text* t : o.getComponents<Text>())
        if (t->isActiveAndEnabled() && t->raycastTarget()) return true;
    for (const Button* b : o.getComponents<Button>())
        if (b->isActiveAndEnabled()) return true;
    return false;
}

// The last drawn element under the point in this subtree: children draw over their parent and
// later siblings over earlier ones, so the walk goes backwards.
GameObject* hitIn(GameObject& o, Vec2 point, Vec2 screenSize) {
    if (!o.activeSelf()) return nullptr;
    const auto& children = o.transform().children();
    // Children are tried before the parent's own rectangle is tested, so a child that sticks out
    // of its parent can still be hit.
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if (GameObject* hit = hitIn((*it)->gameObject(), point, screenSize)) return hit;
    auto* rect = dynamic_cast<const RectTransform*>(&o.transform());
    if (rect && catchesPointers(o) && UiGroup::effectiveBlocksRaycasts(o) && rect->screenRect(screenSize).contains(point))
        return &o;
    return nullptr;
}

} // namespace

UiSystem& UiSystem::of(Runtime& runtime) {
    UiSystem& ui = runtime.service<UiSystem>();
    // A nonzero hook_ marks the system as set up, so later calls do not add a second hook. The
    // hook holds references to both services, which must outlive it.
    if (!ui.hook_) {
        ui.runtime_ = &runtime;
        Input& input = Input::of(runtime);
        ui.hook_ = runtime.addFrameStartHook([&ui, &input] { ui.process(input); });
    }
    return ui;
}

void UiSystem::addCanvas(Canvas& canvas) { canvases_.emplace_back(&canvas); }

void UiSystem::rootCanvases(std::vector<Canvas*>& out) const {
    out.clear();
    // Dropping dead references first lets the loop below use each entry without a null test.
    std::erase_if(canvases_, [](const Ref<Canvas>& c) { return !c; });
    for (const Ref<Canvas>& ref : canvases_) {
        Canvas* c = ref.get();
        if (c->isActiveAndEnabled() && c->isRootCanvas() && c->renderMode() != RenderMode::WorldSpace) out.push_back(c);
    }
    // A stable insertion sort: few canvases, and std::stable_sort would allocate every frame.
    for (size_t i = 1; i < out.size(); ++i)
        for (size_t j = i; j > 0 && out[j]->sortingOrder() < out[j - 1]->sortingOrder(); --j) std::swap(out[j], out[j - 1]);
}

GameObject* UiSystem::raycast(Vec2 screenPoint, Vec2 screenSize) const {
    std::vector<Canvas*> canvases;
    rootCanvases(canvases);
    // the last drawn is hit first
    for (auto c = canvases.rbegin(); c != canvases.rend(); ++c)
        if (GameObject* hit = hitIn((*c)->gameObject(), screenPoint, screenSize)) return hit;
    return nullptr;
}

Button* UiSystem::buttonAt(Vec2 screenPoint, Vec2 screenSize) const {
    GameObject* hit = raycast(screenPoint, screenSize);
    // the pointer goes to the nearest button at or above what it hit, or nowhere
    for (GameObject* o = hit; o; o = o->parentObject()) {
        // The nearest button settles the search even if it refuses input, so a locked button does
        // not hand the press to a button further up.
        if (Button* b = o->getComponent<Button>()) return b->acceptsInput() ? b : nullptr;
        if (const Canvas* c = o->getComponent<Canvas>(); c && c->isRootCanvas()) break;
    }
    return nullptr;
}

void UiSystem::process(const Input& input) {
    // Counts are cleared before presses_ changes, so a button whose hold ends in this frame also
    // returns to zero.
    for (Press& p : presses_)
        if (Button* b = p.button.get()) b->holders_ = b->pressedOver_ = 0;
    if (blocked_) {
        // The holds are moved out before any handler runs, so a handler that calls back into the
        // system finds none in progress.
        auto ended = std::move(presses_);
        presses_.clear();
        for (auto& p : ended)
            if (Button* b = p.button.get()) b->onPointerUp_.invoke();
        return;
    }

    for (int pointer : input.pointers())
        for (const Input::PointerEvent& e : input.pointerEvents(pointer)) {
            if (e.down) press(pointer, e.position);
            else release(pointer, e.position);
        }

    // a hold ends without a click when its button goes away or stops taking input
    std::vector<Ref<Button>> dropped;
    // The predicate just collects; handlers run once the erase is complete, because they could
    // change presses_ while it is being walked.
    std::erase_if(presses_, [&](const Press& p) {
        Button* b = p.button.get();
        if (b && b->acceptsInput()) return false;
        if (b) dropped.push_back(p.button);
        return true;
    });
    for (auto& b : dropped)
        if (b) b->onPointerUp_.invoke();

    for (Press& p : presses_)
        if (Button* b = p.button.get()) {
            // Two pointers holding one button give holders_ 2; if one of them has slid off,
            // pressedOver_ is 1.
            ++b->holders_;
            if (buttonAt(input.pointerPosition(p.pointer)) == b) ++b->pressedOver_;
        }
}

void UiSystem::press(int pointer, Vec2 at) {
    Button* b = buttonAt(at);
    if (!b) return;
    // The hold is recorded before the handler runs, so if the handler disables the button, the
    // clean-up in process() still finds the hold and sends the matching pointer-up.
    presses_.push_back({pointer, b});
    b->onPointerDown_.invoke();
}

void UiSystem::release(int pointer, Vec2 at) {
    auto it = std::find_if(presses_.begin(), presses_.end(), [pointer](const Press& p) { return p.pointer == pointer; });
    if (it == presses_.end()) return;
    // The Ref is copied because the erase destroys the entry. It is tested again after
    // onPointerUp_, whose handler may remove or disable the button and so cancel the click.
    Ref<Button> button = it->button;
    presses_.erase(it);
    if (!button) return;
    button->onPointerUp_.invoke();
    // released over the same button it went down on: a click
    if (button && button->acceptsInput() && buttonAt(at) == button.get()) button->onClick_.invoke();
}

} // namespace engine
