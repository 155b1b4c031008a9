#pragma once

#include <epoxy/gl.h>

#include <string>
#include <unordered_map>

namespace engine {

struct Texture {
    GLuint id = 0; // 0: the file could not be read (drawn as plain colour)
    int width = 0;
    int height = 0;
};

// Sprite pictures as GL textures, loaded once per file. A file that cannot be read is reported on
// the console once and drawn as its plain colour from then on.
class TextureCache {
public:
    explicit TextureCache(std::string assetRoot) : assetRoot_(std::move(assetRoot)) {}
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    const Texture& get(const std::string& path);
    // A 1×1 white texture, for plain colours.
    GLuint white();

private:
    Texture load(const std::string& path) const;

    std::string assetRoot_;
    std::unordered_map<std::string, Texture> textures_;
    GLuint white_ = 0;
};

// Uploads RGBA pixels (rows top to bottom) as a linear-filtered, edge-clamped texture.
GLuint uploadTexture(const void* rgba, int width, int height, int rowPixels);

} // namespace engine
