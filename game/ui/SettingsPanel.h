#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/reflect.h"

namespace engine {
class Text;
}

namespace game {

struct Settings;

// The settings panel of the main menu and of the pause panel: each button changes one setting,
// which is stored and applied at once, and the labels show the values in force. A key button
// waits for the next key pressed and gives it to its action (an action that had that key takes
// the old one in exchange); Escape gives up and leaves the binding as it was, and the fixed keys
// (arrows, Space, Enter) are not taken; no panel's KeyNavigation answers keys meanwhile, so it
// comes before the KeyNavigation on its object.
class SettingsPanel : public engine::Component {
public:
    engine::Ref<engine::Text> soundValue;
    engine::Ref<engine::Text> musicValue;
    engine::Ref<engine::Text> fullscreenValue;
    engine::Ref<engine::Text> detailValue;
    engine::Ref<engine::Text> frameCapValue;
    engine::Ref<engine::Text> textSizeValue;
    engine::Ref<engine::Text> colourBlindValue;
    // AUTO, 100%, 80% or 60%, and the scale in use beside it when that is another ("AUTO (80%)"),
    // so a scale the renderer lowered by itself is never hidden.
    engine::Ref<engine::Text> renderScaleValue;
    // One per action, in the order of Settings::Action.
    std::vector<engine::Ref<engine::Text>> keyValues;
    // Says which action waits for its key.
    engine::Ref<engine::Text> prompt;

    // Volume steps: ten presses from silent to full.
    static constexpr int kVolumeStep = 10;

    void onEnable() override;
    void onDisable() override;
    void update() override;

    void SoundLouder();
    void SoundQuieter();
    void MusicLouder();
    void MusicQuieter();
    void ToggleFullscreen();
    void NextDetail();
    void NextFrameCap();
    void NextTextSize();
    void NextRenderScale();
    void ToggleColourBlind();
    void RebindKey(int action);
    void ResetKeys();

    // The action waiting for a key, or -1.
    int rebinding() const { return rebinding_; }

    static void reflect(engine::Reflector<SettingsPanel>& r);

private:
    // Moves one of the two volumes by `by`, within silent (0) and full (100).
    void stepVolume(int Settings::*volume, int by);
    void changed();
    void show();

    int rebinding_ = -1;
    int shown_ = -1; // the settings version the labels show
    float shownScale_ = -1; // the render scale in use the label shows
};

} // namespace game
