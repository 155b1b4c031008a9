#include "engine/platform/platform_components.h"

#include "engine/platform/app_memory.h"
#include "engine/platform/material.h"
#include "engine/scene_io/asset_library.h"

namespace engine {

void registerPlatformComponents() {
    AssetLibrary::instance().registerKind(Material::kind, [](const std::filesystem::path& file, std::string& error) {
        return std::static_pointer_cast<Asset>(loadMaterial(file, error));
    });
    static const bool purgeRegistered = [] {
        AppMemory::addUnloader([] { return AssetLibrary::instance().unloadUnused(); });
        return true;
    }();
    (void)purgeRegistered;
}

} // namespace engine
