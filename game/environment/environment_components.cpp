#include "game/environment/environment_components.h"

#include "engine/core/reflect.h"
#include "game/environment/AutoTyping.h"
#include "game/environment/EnvirnmentController.h"

namespace game {

void registerEnvironmentComponents() {
    auto& registry = engine::ComponentRegistry::instance();
    registry.add<AutoTyping>("AutoTyping");
    registry.add<EnvirnmentController>("EnvirnmentController");
}

} // namespace game
