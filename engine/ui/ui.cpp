/*
 * Fills two registries: component types under string names, and asset loaders under the kind
 * string of their class. The loaders are thin adapters that turn a filesystem path into the string
 * the load functions take.
 */
#include "engine/ui/ui.h"

#include "engine/core/reflect.h"
#include "engine/scene_io/asset_library.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/enable_event.h"
#include "engine/ui/font.h"
#include "engine/ui/image.h"
#include "engine/ui/key_navigation.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_group.h"

namespace engine {

void registerUiComponents() {
    auto& registry = ComponentRegistry::instance();
    registry.add<RectTransform>("RectTransform");
    registry.add<Canvas>("Canvas");
    registry.add<Image>("Image");
    registry.add<Text>("Text");
    registry.add<Button>("Button");
    registry.add<UiGroup>("UiGroup");
    registry.add<KeyNavigation>("KeyNavigation");
    registry.add<EnableEvent>("EnableEvent");

    // The declared return type converts the sprite pointer to the base Asset pointer; a null from
    // loadSprite passes through with its error text.
    AssetLibrary::registerKind(Sprite::kind, [](const std::filesystem::path& file, std::string& error) -> std::shared_ptr<Asset> {
        return loadSprite(file.string(), error);
    });
    AssetLibrary::registerKind(Font::kind, [](const std::filesystem::path& file, std::string& error) -> std::shared_ptr<Asset> {
        return loadFont(file.string(), error);
    });
}

} // namespace engine
