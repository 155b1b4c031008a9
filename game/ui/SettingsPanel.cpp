/*
 * Edits the shared Settings from a panel of buttons and labels. A button handler writes its field
 * and calls changed(), which clicks, saves and redraws the labels through show(). Rebinding takes
 * two steps: RebindKey only marks the action as waiting, and update() then looks for the key.
 * update() also compares the settings version and the render scale with those last drawn, so
 * changes made elsewhere reach the labels as well.
 */
#include "game/ui/SettingsPanel.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <span>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/platform/render_settings.h"
#include "engine/ui/input.h"
#include "engine/ui/key_navigation.h"
#include "engine/ui/text.h"
#include "game/state/settings.h"
#include "game/state/soundManager.h"

namespace game {
namespace {

void setText(const engine::Ref<engine::Text>& label, const std::string& value) {
    if (label) label->setText(value);
}

std::string onOff(bool on) { return on ? "ON" : "OFF"; }

std::string upper(std::string s) {
    // toupper is undefined for negative values other than EOF, hence the unsigned char parameter.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return s;
}

// The next of `choices` after `value` (the first when `value` is not among them).
int nextOf(std::span<const int> choices, int value) {
    auto it = std::find(choices.begin(), choices.end(), value);
    // choices must not be empty, as its first element is read on a miss. The increment runs only
    // after a hit: from {1, 2, 3}, 2 gives 3, while 3 and an unlisted 7 both give 1.
    if (it == choices.end() || ++it == choices.end()) return *choices.begin();
    return *it;
}

void click() {
    if (auto* sound = soundManager::instance.get()) sound->Click();
}

} // namespace

void SettingsPanel::onEnable() {
    rebinding_ = -1;
    show();
}

// Ends a pending wait when the panel goes, so rebinding() does not go on reporting one while it is
// hidden.
void SettingsPanel::onDisable() { rebinding_ = -1; }

void SettingsPanel::update() {
    engine::Runtime& runtime = gameObject().runtime();
    if (rebinding_ >= 0) {
        // Space and Enter would press buttons, and Escape close the panel, while a key is awaited.
        engine::KeyNavigation::keysTaken(runtime);
        const auto& pressed = engine::Input::of(runtime).keysDown();
        Settings& s = Settings::of(runtime);
        for (const std::string& key : pressed) {
            if (key == "escape") {
                rebinding_ = -1;
                show();
                break;
            }
            // A key that can't be bound is passed over and the wait goes on.
            if (!Settings::bindable(key)) continue;
            auto mine = static_cast<size_t>(rebinding_);
            // The exchange must come before the assignment below, which overwrites the old key. If
            // action 0 has "a", action 1 has "b" and 1 is waiting, pressing "a" leaves 0 with "b"
            // and 1 with "a". Pressing the key the action already has leaves the bindings as they
            // were.
            for (auto& other : s.keys)
                if (other == key) other = s.keys[mine];
            s.keys[mine] = key;
            // Cleared before changed(), whose redraw would otherwise still show the waiting mark
            // and the prompt.
            rebinding_ = -1;
            changed();
            break;
        }
    }
    // The scale in use is compared on its own because the renderer can lower it without a change
    // of setting.
    if (Settings::of(runtime).version != shown_ || runtime.service<engine::RenderSettings>().renderScaleInUse != shownScale_)
        show();
}

// Each handler that alters a setting ends here. show() comes last, so shown_ takes the version as
// it stands after saving.
void SettingsPanel::changed() {
    click();
    Settings::save(gameObject().runtime());
    show();
}

void SettingsPanel::stepVolume(int Settings::*volume, int by) {
    auto& s = Settings::of(gameObject().runtime());
    // From 95, a step up of 10 stops at 100; a press at either limit still clicks and saves.
    s.*volume = std::clamp(s.*volume + by, 0, 100);
    changed();
}

void SettingsPanel::SoundLouder() { stepVolume(&Settings::soundVolume, kVolumeStep); }
void SettingsPanel::SoundQuieter() { stepVolume(&Settings::soundVolume, -kVolumeStep); }
void SettingsPanel::MusicLouder() { stepVolume(&Settings::musicVolume, kVolumeStep); }
void SettingsPanel::MusicQuieter() { stepVolume(&Settings::musicVolume, -kVolumeStep); }

void SettingsPanel::ToggleFullscreen() {
    auto& s = Settings::of(gameObject().runtime());
    s.fullscreen = !s.fullscreen;
    changed();
}

void SettingsPanel::NextDetail() {
    auto& s = Settings::of(gameObject().runtime());
    s.detail = nextOf(Settings::kDetails, s.detail);
    changed();
}

void SettingsPanel::NextFrameCap() {
    auto& s = Settings::of(gameObject().runtime());
    s.frameCap = nextOf(Settings::kFrameCaps, s.frameCap);
    changed();
}

void SettingsPanel::NextTextSize() {
    auto& s = Settings::of(gameObject().runtime());
    s.textSize = nextOf(Settings::kTextSizes, s.textSize);
    changed();
}

void SettingsPanel::NextRenderScale() {
    auto& s = Settings::of(gameObject().runtime());
    s.renderScale = nextOf(Settings::kRenderScales, s.renderScale);
    changed();
}

void SettingsPanel::ToggleColourBlind() {
    auto& s = Settings::of(gameObject().runtime());
    s.colourBlind = !s.colourBlind;
    changed();
}

void SettingsPanel::RebindKey(int action) {
    // The index is later used on s.keys and actionName(), so one outside the actions is dropped
    // here.
    if (action < 0 || action >= Settings::kActionCount) return;
    click();
    rebinding_ = action;
    show();
}

void SettingsPanel::ResetKeys() {
    // A default-built Settings supplies the keys; the other settings keep their values.
    Settings::of(gameObject().runtime()).keys = Settings{}.keys;
    rebinding_ = -1;
    changed();
}

void SettingsPanel::show() {
    const Settings& s = Settings::of(gameObject().runtime());
    shown_ = s.version;
    static const char* const kDetail[] = {"LOW", "MEDIUM", "HIGH"};
    setText(soundValue, std::to_string(s.soundVolume) + "%");
    setText(musicValue, std::to_string(s.musicVolume) + "%");
    setText(fullscreenValue, onOff(s.fullscreen));
    // Clamped so that an out-of-range detail can't index past the three names.
    setText(detailValue, kDetail[std::clamp(s.detail, 0, 2)]);
    setText(frameCapValue, s.frameCap > 0 ? std::to_string(s.frameCap) : "DISPLAY");
    setText(textSizeValue, std::to_string(s.textSize) + "%");
    setText(colourBlindValue, onOff(s.colourBlind));
    shownScale_ = gameObject().runtime().service<engine::RenderSettings>().renderScaleInUse;
    std::string scale = s.renderScale > 0 ? std::to_string(s.renderScale) + "%" : "AUTO";
    int inUse = static_cast<int>(std::lround(shownScale_ * 100));
    // AUTO is compared with 100, and the scale in use is added only when it differs from the
    // choice: 80 chosen with 0.6 in use reads "80% (60%)". A scale that rounds to 0 is not shown.
    if (inUse > 0 && inUse != (s.renderScale > 0 ? s.renderScale : 100)) scale += " (" + std::to_string(inUse) + "%)";
    setText(renderScaleValue, scale);
    // Stops at the shorter list, so a panel may have fewer labels than there are keys.
    for (size_t i = 0; i < keyValues.size() && i < s.keys.size(); ++i)
        setText(keyValues[i], static_cast<int>(i) == rebinding_ ? "..." : upper(s.keys[i]));
    setText(prompt, rebinding_ >= 0 ? std::string("Press a key for ") + Settings::actionName(rebinding_) +
                                          " (Escape keeps it)"
                                    : "");
}

void SettingsPanel::reflect(engine::Reflector<SettingsPanel>& r) {
    r.field("soundValue", &SettingsPanel::soundValue)
        .field("musicValue", &SettingsPanel::musicValue)
        .field("fullscreenValue", &SettingsPanel::fullscreenValue)
        .field("detailValue", &SettingsPanel::detailValue)
        .field("frameCapValue", &SettingsPanel::frameCapValue)
        .field("textSizeValue", &SettingsPanel::textSizeValue)
        .field("colourBlindValue", &SettingsPanel::colourBlindValue)
        .field("renderScaleValue", &SettingsPanel::renderScaleValue)
        .field("keyValues", &SettingsPanel::keyValues)
        .field("prompt", &SettingsPanel::prompt)
        .method("SoundLouder", &SettingsPanel::SoundLouder)
        .method("SoundQuieter", &SettingsPanel::SoundQuieter)
        .method("MusicLouder", &SettingsPanel::MusicLouder)
        .method("MusicQuieter", &SettingsPanel::MusicQuieter)
        .method("ToggleFullscreen", &SettingsPanel::ToggleFullscreen)
        .method("NextDetail", &SettingsPanel::NextDetail)
        .method("NextFrameCap", &SettingsPanel::NextFrameCap)
        .method("NextTextSize", &SettingsPanel::NextTextSize)
        .method("NextRenderScale", &SettingsPanel::NextRenderScale)
        .method("ToggleColourBlind", &SettingsPanel::ToggleColourBlind)
        .method("RebindKey", &SettingsPanel::RebindKey)
        .method("ResetKeys", &SettingsPanel::ResetKeys);
}

} // namespace game
