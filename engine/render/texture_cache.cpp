/*
 * Turns picture files into GL textures and keeps them by path. get() runs load() on a miss, which
 * decodes the file, converts it to RGBA bytes and passes them to uploadTexture(). A current GL
 * context is needed throughout, the destructor included.
 */
#include "engine/render/texture_cache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>

#include "engine/core/console.h"

namespace engine {

GLuint uploadTexture(const void* rgba, int width, int height, int rowPixels) {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // Row length counts pixels, so padded rows can be read; it is reset after the upload because
    // later uploads share this state.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, rowPixels);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    // No mipmaps are uploaded, so GL's default mipmapped filter would leave the texture
    // incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return id;
}

TextureCache::~TextureCache() {
    for (auto& [path, texture] : textures_)
        if (texture.id) glDeleteTextures(1, &texture.id);
    if (white_) glDeleteTextures(1, &white_);
}

GLuint TextureCache::white() {
    if (!white_) {
        const uint32_t pixel = 0xffffffffu;
        white_ = uploadTexture(&pixel, 1, 1, 1);
    }
    return white_;
}

const Texture& TextureCache::get(const std::string& path) {
    auto it = textures_.find(path);
    // A failed load is stored too, with id 0, which keeps it from being retried and logged again.
    if (it == textures_.end()) it = textures_.emplace(path, load(path)).first;
    return it->second;
}

Texture TextureCache::load(const std::string& path) const {
    std::filesystem::path file(path);
    if (file.is_relative()) file = std::filesystem::path(assetRoot_) / file;
    SDL_Surface* loaded = IMG_Load(file.c_str());
    if (!loaded) {
        Console::log("Renderer: cannot read picture " + file.string() + ": " + IMG_GetError());
        return {};
    }
    // On little-endian machines ABGR8888 lies in memory as R, G, B, A, the order GL_RGBA bytes
    // need.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) {
        Console::log("Renderer: cannot convert picture " + file.string() + ": " + SDL_GetError());
        return {};
    }
    Texture t{uploadTexture(rgba->pixels, rgba->w, rgba->h, rgba->pitch / 4), rgba->w, rgba->h};
    SDL_FreeSurface(rgba);
    return t;
}

} // namespace engine
