/*
 * Routes key presses to one panel per runtime and draws a frame round its focused button. Enabling
 * a panel gives it a rising order number, and current picks the highest among the active ones; the
 * others leave the keys alone in update. That update tries shortcuts, then back, then confirm,
 * then arrows, and the first three end it once they match. The shared KeyFocus records the frame
 * in which keys were answered, so one press cannot act on two panels, and whether keys or a
 * pointer were used last.
 */
#include "engine/ui/key_navigation.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/runtime.h"
#include "engine/ui/button.h"
#include "engine/ui/input.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace engine {
namespace {

// A runtime's keyboard focus, shared by its panels.
struct KeyFocus {
    // Panels in the order they were enabled; gone ones are dropped when met.
    std::vector<Ref<KeyNavigation>> panels;
    unsigned long nextOrder = 1;
    // Whether the last thing the player used was a key rather than a pointer: the focus is drawn then.
    bool keysInUse = false;
    // The frame whose keys a panel has answered: a panel opened by a key does not take the same press.
    int64_t answeredFrame = -1;
};

KeyFocus& focusOf(Runtime& runtime) { return runtime.service<KeyFocus>(); }

// A component without a RectTransform yields a default Rect.
Rect screenRectOf(const Component& c, Vec2 screen) {
    auto* rt = dynamic_cast<const RectTransform*>(&c.gameObject().transform());
    return rt ? rt->screenRect(screen) : Rect{};
}

bool anyKeyDown(const Input& input, uint64_t since, std::initializer_list<const char*> keys) {
    return std::any_of(keys.begin(), keys.end(), [&](const char* k) { return input.getKeyDownSince(k, since); });
}

} // namespace

void KeyNavigation::onEnable() {
    KeyFocus& focus = focusOf(gameObject().runtime());
    // Removing this panel as well as dead references keeps it from being listed twice.
    std::erase_if(focus.panels, [this](const Ref<KeyNavigation>& p) { return !p || p.get() == this; });
    focus.panels.emplace_back(this);
    order_ = focus.nextOrder++;
    focus_ = firstButton;
    // Input compares later presses with this count, so the press that opened the panel is not
    // taken as its own.
    opened_ = Input::of(gameObject().runtime()).presses();
}

void KeyNavigation::onDisable() {
    // The panel leaves the list first, so the lookup below cannot return it.
    std::erase_if(focusOf(gameObject().runtime()).panels, [this](const Ref<KeyNavigation>& p) { return !p || p.get() == this; });
    // The frame stays only for a panel under this one that places the same frame.
    KeyNavigation* next = current(gameObject().runtime());
    if (focusFrame && (!next || next->focusFrame != focusFrame)) focusFrame->setActive(false);
}

KeyNavigation* KeyNavigation::current(Runtime& runtime) {
    KeyNavigation* top = nullptr;
    for (auto& p : focusOf(runtime).panels)
        if (p && p->isActiveAndEnabled() && (!top || p->order_ > top->order_)) top = p.get();
    return top;
}

std::vector<Button*> KeyNavigation::buttons() const {
    std::vector<Button*> out;
    for (Button* b : gameObject().getComponentsInChildren<Button>())
        if (b->acceptsInput()) out.push_back(b);
    return out;
}

// focus_ is left untouched when its button stops taking input, so the focus returns there once the
// button accepts input again.
Button* KeyNavigation::focused() const {
    if (focus_ && focus_->acceptsInput()) return focus_.get();
    if (firstButton && firstButton->acceptsInput()) return firstButton.get();
    auto all = buttons();
    return all.empty() ? nullptr : all.front();
}

void KeyNavigation::move(Vec2 direction) {
    Button* from = focused();
    if (!from) return;
    const Vec2 screen = UiSystem::of(gameObject().runtime()).screenSize();
    const Vec2 c = screenRectOf(*from, screen).center();
    Button* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (Button* b : buttons()) {
        if (b == from) continue;
        Vec2 d = screenRectOf(*b, screen).center() - c;
        float along = d.x * direction.x + d.y * direction.y;
        // Skips buttons behind the current one, level with it, or no more than a pixel ahead.
        if (along <= 1) continue;
        // Straight ahead wins over a nearer button off to the side.
        float across = std::abs(d.x * direction.y - d.y * direction.x);
        // Moving right, a button 100 ahead scores 100, while one 60 ahead and 30 to the side
        // scores 60 + 2 * 30 = 120 and loses.
        float score = along + 2 * across;
        if (score < bestScore) {
            bestScore = score;
            best = b;
        }
    }
    // With nothing in that direction the focus stays, but a fallback button from focused() is now
    // stored as the focus.
    if (best) focus_ = best;
    else focus_ = from;
}

void KeyNavigation::placeFrame() {
    if (!focusFrame) return;
    Button* target = focused();
    auto* frame = dynamic_cast<RectTransform*>(&focusFrame->transform());
    if (!focusOf(gameObject().runtime()).keysInUse || !target || !frame) {
        focusFrame->setActive(false);
        return;
    }
    focusFrame->setActive(true);
    const Vec2 screen = UiSystem::of(gameObject().runtime()).screenSize();
    Rect r = screenRectOf(*target, screen);
    auto* parent = dynamic_cast<RectTransform*>(frame->parent());
    Rect area = parent ? parent->screenRect(screen) : Rect{{0, 0}, screen};
    Vec2 scale = frame->scaleToScreen(screen);
    // Avoids dividing by a zero scale below; the frame keeps its previous place.
    if (scale.x <= 0 || scale.y <= 0) return;
    // With anchors and pivot at the lower-left corner, the position is a plain offset from the
    // parent's corner, converted from pixels to units. Button edge 100, parent edge 20, margin 6
    // and scale 2 give (100 - 20 - 6) / 2 = 37; a width of 200 becomes (200 + 12) / 2 = 106.
    frame->setAnchorMin({0, 0});
    frame->setAnchorMax({0, 0});
    frame->setPivot({0, 0});
    frame->setAnchoredPosition((r.min - area.min - Vec2(kFrameMargin)) / scale);
    frame->setSizeDelta((r.size + Vec2(2 * kFrameMargin)) / scale);
}

// Marks the current frame as answered, so a panel updating later in it only places its focus
// frame.
void KeyNavigation::keysTaken(Runtime& runtime) { focusOf(runtime).answeredFrame = runtime.time().frameCount(); }

void KeyNavigation::update() {
    Runtime& runtime = gameObject().runtime();
    if (KeyNavigation* top = current(runtime); top != this) {
        // A pop-up with a frame of its own answers now: this panel's frame would show round a
        // button under it.
        if (top && focusFrame && top->focusFrame != focusFrame) focusFrame->setActive(false);
        return;
    }
    const Input& input = Input::of(runtime);
    KeyFocus& focus = focusOf(runtime);
    bool& keysInUse = focus.keysInUse;
    // Comes before the early returns below, so a pointer press switches off the key focus even
    // while input is blocked or the keys are already answered.
    if (input.pointerPressed(0)) keysInUse = false;
    if (UiSystem::of(runtime).blocked()) return; // a full-screen ad takes the keys
    const int64_t frame = runtime.time().frameCount();
    if (focus.answeredFrame == frame) {
        placeFrame();
        return;
    }
    auto answer = [&focus, frame] { focus.answeredFrame = frame; };
    // Stops at the shorter list, so an unpaired key or button is ignored. A shortcut whose button
    // refuses input does not end the update.
    for (size_t i = 0; i < shortcutKeys.size() && i < shortcutButtons.size(); ++i)
        if (input.getKeyDownSince(shortcutKeys[i], opened_) && shortcutButtons[i] && shortcutButtons[i]->acceptsInput()) {
            // Marked before the click, because listeners may enable another panel that updates in
            // this same frame.
            answer();
            shortcutButtons[i]->click();
            return;
        }
    auto shortcut = [this](const char* key) {
        return std::find(shortcutKeys.begin(), shortcutKeys.end(), key) != shortcutKeys.end();
    };
    if (anyKeyDown(input, opened_, {"escape", "pad b"})) {
        // The press is used up even when no back button can take it, so no other panel reacts to
        // it.
        answer();
        if (backButton && backButton->acceptsInput()) backButton->click();
        return;
    }
    if (anyKeyDown(input, opened_, {"return", "keypad enter", "pad a"})) {
        keysInUse = true;
        answer();
        if (Button* b = focused()) b->click();
        return;
    }
    const std::pair<const char*, Vec2> arrows[] = {{"left", {-1, 0}}, {"right", {1, 0}}, {"up", {0, 1}}, {"down", {0, -1}}};
    // An arrow listed as a shortcut never moves the focus, even while its button refuses input.
    for (auto& [key, direction] : arrows)
        if (!shortcut(key) && input.getKeyDownSince(key, opened_)) {
            // The first arrow only shows where the focus is.
            if (keysInUse) move(direction);
            keysInUse = true;
        }
    // Runs on each update that gets this far, so the frame follows a button that moves or stops
    // taking input.
    placeFrame();
}

void KeyNavigation::reflect(Reflector<KeyNavigation>& r) {
    r.field("backButton", &KeyNavigation::backButton)
        .field("firstButton", &KeyNavigation::firstButton)
        .field("focusFrame", &KeyNavigation::focusFrame)
        .field("shortcutKeys", &KeyNavigation::shortcutKeys)
        .field("shortcutButtons", &KeyNavigation::shortcutButtons);
}

} // namespace engine
