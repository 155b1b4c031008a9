/*
 * Ties component classes to the names scenes use for them, through the engine's single component
 * registry. The headers above the function are needed because add takes each class as a template
 * argument.
 */
#include "game/ui/ui_components.h"

#include "engine/core/reflect.h"
#include "game/ui/AutoHide.h"
#include "game/ui/ButtonScaling.h"
#include "game/ui/ChangeCanvasOverlay.h"
#include "game/ui/ColourCue.h"
#include "game/ui/CrossPromotionCard.h"
#include "game/ui/CurrencyTweener.h"
#include "game/ui/DailyBonus.h"
#include "game/ui/DrawGizmo.h"
#include "game/ui/HudCover.h"
#include "game/ui/PathTweener.h"
#include "game/ui/Percentagebar.h"
#include "game/ui/ScaleTween.h"
#include "game/ui/SettingsPanel.h"
#include "game/ui/TimedUnlock.h"
#include "game/ui/TweenManager.h"
#include "game/ui/TweenManager3D.h"
#include "game/ui/btnShine.h"

namespace game {

// Call it before anything looks these components up by name. A new component needs its header
// included and a line here.
void registerUiMotionComponents() {
    auto& registry = engine::ComponentRegistry::instance();
    // The string is what a scene refers to, separate from the C++ name even though the two match
    // throughout this list. Renaming a class is harmless to scenes as long as its string stays.
    registry.add<TweenManager>("TweenManager");
    registry.add<TweenManager3D>("TweenManager3D");
    registry.add<ScaleTween>("ScaleTween");
    registry.add<btnShine>("btnShine");
    registry.add<ButtonScaling>("ButtonScaling");
    registry.add<CurrencyTweener>("CurrencyTweener");
    registry.add<PathTweener>("PathTweener");
    registry.add<Percentagebar>("Percentagebar");
    registry.add<ChangeCanvasOverlay>("ChangeCanvasOverlay");
    registry.add<DrawGizmo>("DrawGizmo");
    registry.add<TimedUnlock>("TimedUnlock");
    registry.add<CrossPromotionCard>("CrossPromotionCard");
    registry.add<DailyBonus>("DailyBonus");
    registry.add<AutoHide>("AutoHide");
    registry.add<HudCover>("HudCover");
    registry.add<SettingsPanel>("SettingsPanel");
    registry.add<ColourCue>("ColourCue");
}

} // namespace game
