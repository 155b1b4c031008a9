/*
 * Ties the environment's component, track and clip types to the names they are looked up by in the
 * shared registry.
 */
#include "game/environment/environment_components.h"

#include "engine/core/reflect.h"
#include "game/environment/AutoTyping.h"
#include "game/environment/ChangeMaterialTexture.h"
#include "game/environment/ColorShaderChange.h"
#include "game/environment/CutsceneTweener.h"
#include "game/environment/EnableObjectAfterDelay.h"
#include "game/environment/EnvirnmentController.h"
#include "game/environment/RondomObjectEnable.h"
#include "game/environment/ScalingObjectFromEnvirnment.h"
#include "game/environment/Skybox.h"
#include "game/environment/SubtitleClip.h"
#include "game/environment/SubtitleTrack.h"

namespace game {

void registerEnvironmentComponents() {
    auto& registry = engine::ComponentRegistry::instance();
    // The string is the lookup key and the template argument the type behind it, so the class can
    // be renamed while the string must stay as the scenes spell it.
    registry.add<AutoTyping>("AutoTyping");
    registry.add<EnvirnmentController>("EnvirnmentController");
    registry.add<Skybox>("Skybox");
    registry.add<ChangeMaterialTexture>("ChangeMaterialTexture");
    registry.add<ColorShaderChange>("ColorShaderChange");
    registry.add<RondomObjectEnable>("RondomObjectEnable");
    registry.add<EnableObjectAfterDelay>("EnableObjectAfterDelay");
    registry.add<ScalingObjectFromEnvirnment>("ScalingObjectFromEnvirnment");
    // Track and clip are entered, but their behaviour and mixer are not: those two are created in
    // code by CreatePlayable and CreateTrackMixer.
    registry.add<SubtitleTrack>("SubtitleTrack");
    registry.add<SubtitleClip>("SubtitleClip");
    registry.add<CutsceneTweener>("CutsceneTweener");
}

} // namespace game
