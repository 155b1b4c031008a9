#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/routine/routine.h"

namespace engine {
class GameObject;
}

namespace game {

// Names the environment's two built-in cut scenes; stored as an integer.
enum class CutSceneName { NON = 0, MainCutSceneOnlyPlayFirstTime = 1, CutSceneTriminal = 2 };

// The copies of one bus that this environment's cut scenes show.
struct totalplayer {
    std::vector<engine::Ref<engine::GameObject>> player;

    static void reflect(engine::RecordReflector<totalplayer>& r);
};

// One per environment scene: shows its world, switches its own cut scenes and registers with the
// gameplay scene's registry a moment after it is enabled. Its cut scenes show the copies of the
// chosen bus.
class EnvirnmentController : public engine::Component {
public:
    engine::Ref<engine::GameObject> Envirnment;
    engine::Ref<engine::GameObject> MainCutSceneOnlyPlayFirstime;
    engine::Ref<engine::GameObject> CutSceneTriminal;
    std::vector<totalplayer> players;
    engine::Ref<engine::GameObject> FuelBar;

    void awake() override;
    void onEnable() override;

    void PlayCutScene(CutSceneName name, bool state);

    static void reflect(engine::Reflector<EnvirnmentController>& r);

private:
    engine::Routine registerLater();
};

} // namespace game
