/*
 * Registers the AppQuit component and the loader for the material asset kind.
 */
#include "engine/platform/platform_components.h"

#include "engine/core/reflect.h"
#include "engine/platform/app_quit.h"
#include "engine/platform/material.h"
#include "engine/scene_io/asset_library.h"

namespace engine {

void registerPlatformComponents() {
    ComponentRegistry::instance().add<AppQuit>("AppQuit");
    AssetLibrary::registerKind(Material::kind, [](const std::filesystem::path& file, std::string& error) {
        // Upcast to the common Asset type; a failed load stays null, with its message in error.
        return std::static_pointer_cast<Asset>(loadMaterial(file, error));
    });
}

} // namespace engine
