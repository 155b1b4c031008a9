/*
 * Ties the audio component to its scene name and wraps loadClip as the clip loader, whose null
 * result and error message pass through unchanged.
 */
#include "engine/audio/audio_components.h"

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/scene_io/asset_library.h"

namespace engine {

void registerAudioComponents() {
    ComponentRegistry::instance().add<AudioSource>("AudioSource");
    AssetLibrary::registerKind(AudioClip::kind, [](const std::filesystem::path& file, std::string& error) {
        return std::static_pointer_cast<Asset>(loadClip(file, error));
    });
}

} // namespace engine
