#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/reflect.h"

namespace game {

// The boot screen: the privacy notice on the very first launch, the loading panel on every other.
// The notice counts as shown the moment it is decided on, so quitting without OK never shows it again.
class preloading : public engine::Component {
public:
    engine::Ref<engine::GameObject> privacyPanel;
    engine::Ref<engine::GameObject> LoadingPanel;

    void onEnable() override;
    void onDisable() override;
    // Bound to the notice's OK button; the key already reads 1, so this always moves on to loading.
    void okBtnPressed();

    static void reflect(engine::Reflector<preloading>& r);

private:
    void showPanel();
};

} // namespace game
