/*
 * Turns input reported at arbitrary moments into a steady per-frame view. Reports go into live
 * sets and per-pointer event lists; beginFrame, hooked to the start of the frame, moves them into
 * the frame copies that the key and pointer queries read. Presses also take a running number,
 * which lets a reader ignore those older than a mark it took. Key names are lower-cased on the way
 * in and on lookup, so both sides meet on the same string.
 */
#include "engine/ui/input.h"

#include <algorithm>
#include <cctype>

#include "engine/core/runtime.h"

namespace engine {

Input& Input::of(Runtime& runtime) {
    Input& input = runtime.service<Input>();
    // A non-zero hook_ stops later calls from adding the hook again; a second beginFrame in one
    // frame would replace the edges with empty sets.
    if (!input.hook_) input.hook_ = runtime.addFrameStartHook([&input] { input.beginFrame(); });
    return input;
}

Input& Input::current() { return of(Runtime::current()); }

bool Input::isKeyName(std::string_view name) {
    static const std::set<std::string, std::less<>> named{
        "left", "right", "up", "down", "space", "escape", "return", "tab",
        "backspace", "delete", "home", "end", "pageup", "pagedown", "keypad enter",
        "pad a", "pad b", "pad x", "pad y"};
    std::string key = keyName(name);
    if (key.size() == 1) return std::isalnum(static_cast<unsigned char>(key[0])) != 0;
    if (named.count(key)) return true;
    // What remains is "f" and one or two digits, so n cannot exceed 99. "f12" passes, "f13" fails
    // the range and "f01" fails on its leading zero.
    if (key.size() < 2 || key.size() > 3 || key[0] != 'f') return false;
    int n = 0;
    for (size_t i = 1; i < key.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(key[i]))) return false;
        n = n * 10 + (key[i] - '0');
    }
    return key[1] != '0' && n >= 1 && n <= 12;
}

const char* Input::keyNamesHelp() {
    return "a-z, 0-9, left, right, up, down, space, escape, return, tab, backspace, delete, home, end, pageup, "
           "pagedown, f1-f12, keypad enter, pad a, pad b, pad x, pad y (a controller's buttons)";
}

std::string Input::keyName(std::string_view name) {
    std::string key(name);
    // Taking unsigned char matters: std::tolower is undefined for negative values other than EOF.
    std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return key;
}

void Input::pressKey(std::string_view name) {
    std::string key = keyName(name);
    // key repeat from the window layer is not a new press
    if (keysHeld_.insert(key).second) {
        keysPressed_.insert(key);
        // The new number exceeds every mark taken before: after a mark of 5 the next press is
        // stored as 6.
        pressedAt_[key] = ++presses_;
    }
}

void Input::releaseKey(std::string_view name) {
    std::string key = keyName(name);
    // A key that was not held gives no release edge. One pressed and released between two frames
    // gives both edges, though getKey stays false.
    if (keysHeld_.erase(key)) keysReleased_.insert(key);
}

void Input::setPointer(Vec2 position, bool down, int pointer) {
    Pointer& p = pointers_[pointer];
    p.position = position;
    // Plain movement adds no event. A tap between frames leaves two, so it is not lost even though
    // the pointer ends up released.
    if (down != p.down) {
        p.down = down;
        p.events.push_back({down, position});
    }
}

void Input::setAxis(std::string_view name, float value) { axes_[std::string(name)] = std::clamp(value, -1.0f, 1.0f); }

void Input::releaseAll() {
    // Iterates over a copy because releaseKey erases from keysHeld_.
    for (const std::string& key : std::set<std::string>(keysHeld_)) releaseKey(key);
    for (auto& [id, p] : pointers_) setPointer(p.position, false, id);
    axes_.clear();
}

void Input::beginFrame() {
    frameHeld_ = keysHeld_;
    // The swap publishes the new edges and leaves last frame's in the live sets, which must then
    // be cleared or they would come back next frame.
    frameDown_.swap(keysPressed_);
    frameUp_.swap(keysReleased_);
    keysPressed_.clear();
    keysReleased_.clear();
    frameScroll_ = scrolled_;
    scrolled_ = 0;
    for (auto& [id, p] : pointers_) {
        auto [it, first] = frame_.try_emplace(id);
        PointerFrame& f = it->second;
        // a pointer seen for the first time has not moved yet
        f.delta = first ? Vec2(0) : p.position - f.position;
        f.position = p.position;
        f.held = p.down;
        f.events.swap(p.events);
        p.events.clear();
    }
}

bool Input::getKey(std::string_view name) const { return frameHeld_.count(keyName(name)) > 0; }
bool Input::getKeyDown(std::string_view name) const { return frameDown_.count(keyName(name)) > 0; }
bool Input::getKeyUp(std::string_view name) const { return frameUp_.count(keyName(name)) > 0; }

bool Input::getKeyDownSince(std::string_view name, uint64_t mark) const {
    std::string key = keyName(name);
    auto it = pressedAt_.find(key);
    // pressedAt_ is updated as soon as a press is reported, so frameDown_ is also needed to hold
    // the answer back until that press is published.
    return frameDown_.count(key) > 0 && it != pressedAt_.end() && it->second > mark;
}

float Input::getAxis(std::string_view name) const {
    if (name == "Mouse X" || name == "Mouse Y") {
        const PointerFrame* f = frameOf(0);
        if (!f) return 0;
        return (name == "Mouse X" ? f->delta.x : f->delta.y) * sensitivity_;
    }
    if (name == "Mouse ScrollWheel") return frameScroll_;
    auto keys = [this](std::string_view a, std::string_view b) { return getKey(a) || getKey(b) ? 1.0f : 0.0f; };
    float fromKeys = 0;
    if (name == "Horizontal") fromKeys = keys("right", right_) - keys("left", left_);
    if (name == "Vertical") fromKeys = keys("up", up_) - keys("down", down_);
    // Opposite keys held together cancel to 0, and the virtual axis of that name then decides.
    if (fromKeys != 0) return fromKeys;
    auto it = axes_.find(name);
    return it == axes_.end() ? 0.0f : it->second;
}

void Input::setAxisKeys(std::string_view axis, std::string_view negative, std::string_view positive) {
    if (axis == "Horizontal") {
        left_ = keyName(negative);
        right_ = keyName(positive);
    } else if (axis == "Vertical") {
        down_ = keyName(negative);
        up_ = keyName(positive);
    }
}

// Null until a beginFrame has run after the pointer's first report; callers treat that as position
// zero, not held and no events.
const Input::PointerFrame* Input::frameOf(int pointer) const {
    auto it = frame_.find(pointer);
    return it == frame_.end() ? nullptr : &it->second;
}

Vec2 Input::pointerPosition(int pointer) const {
    const PointerFrame* f = frameOf(pointer);
    return f ? f->position : Vec2(0);
}

bool Input::pointerHeld(int pointer) const {
    const PointerFrame* f = frameOf(pointer);
    return f && f->held;
}

// Searches the events rather than the held flag, so a press already released within the same frame
// still counts.
bool Input::pointerPressed(int pointer) const {
    const PointerFrame* f = frameOf(pointer);
    return f && std::any_of(f->events.begin(), f->events.end(), [](const PointerEvent& e) { return e.down; });
}

bool Input::pointerReleased(int pointer) const {
    const PointerFrame* f = frameOf(pointer);
    return f && std::any_of(f->events.begin(), f->events.end(), [](const PointerEvent& e) { return !e.down; });
}

const std::vector<Input::PointerEvent>& Input::pointerEvents(int pointer) const {
    // Static, so the returned reference stays valid for an unknown pointer.
    static const std::vector<PointerEvent> none;
    const PointerFrame* f = frameOf(pointer);
    return f ? f->events : none;
}

std::vector<int> Input::pointers() const {
    std::vector<int> ids;
    for (auto& [id, f] : frame_) ids.push_back(id);
    return ids;
}

} // namespace engine
