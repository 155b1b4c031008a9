/*
 * Makes animators usable from scene files by registering the component type, along with a loader
 * that returns a controller file as a shared asset.
 */
#include "engine/anim/anim_components.h"

#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/scene_io/asset_library.h"

namespace engine {

void registerAnimComponents() {
    ComponentRegistry::instance().add<Animator>("Animator");
    AssetLibrary::registerKind(AnimatorController::kind, [](const std::filesystem::path& file, std::string& error) {
        return std::static_pointer_cast<Asset>(loadAnimatorController(file, error));
    });
}

} // namespace engine
