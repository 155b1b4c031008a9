/*
 * Makes a Sprite from a picture's path and header, without decoding the pixels.
 */
#include "engine/ui/sprite.h"

#include <stb_image.h>

#include <filesystem>

namespace engine {

std::shared_ptr<Sprite> loadSprite(const std::string& path, std::string& error) {
    // With an error_code a failed lookup counts as a missing file instead of throwing.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        error = "sprite '" + path + "': no such file";
        return nullptr;
    }
    int width = 0, height = 0, channels = 0;
    if (!stbi_info(path.c_str(), &width, &height, &channels) || width <= 0 || height <= 0) {
        // The reason may be null, which must not be appended to a string.
        const char* reason = stbi_failure_reason();
        error = "sprite '" + path + "': not a readable picture (" + (reason ? reason : "unknown format") + ")";
        return nullptr;
    }
    return std::make_shared<Sprite>(path, Vec2(static_cast<float>(width), static_cast<float>(height)));
}

} // namespace engine
