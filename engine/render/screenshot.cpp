/*
 * Copies the pixels of the framebuffer bound for reading into memory and encodes such a picture as
 * a PNG through stb_image_write. Sizes of zero or less give an empty picture, which the writer
 * reports as an error.
 */
#include "engine/render/screenshot.h"

#include <epoxy/gl.h>
#include <stb_image_write.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace engine {

Picture readFramebuffer(int width, int height) {
    Picture p;
    if (width <= 0 || height <= 0) return p;
    p.width = width;
    p.height = height;
    p.rgba.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    std::vector<uint8_t> bottomUp(p.rgba.size());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    // GL rows run bottom-up; pictures top-down.
    const size_t row = static_cast<size_t>(width) * 4;
    // With a height of 3, picture row 0 comes from GL row 2.
    for (int y = 0; y < height; ++y)
        std::memcpy(p.rgba.data() + static_cast<size_t>(y) * row, bottomUp.data() + static_cast<size_t>(height - 1 - y) * row, row);
    return p;
}

bool writePng(const Picture& picture, const std::string& path, std::string& error) {
    if (picture.width <= 0 || picture.height <= 0) {
        error = "screenshot " + path + ": nothing was drawn";
        return false;
    }
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        error = "screenshot " + path + ": " + std::strerror(errno);
        return false;
    }
    struct Sink {
        std::FILE* file;
        bool ok = true;
    } sink{file};
    // The callback cannot return a failure to stb, so a short write is remembered in the sink.
    int written = stbi_write_png_to_func(
        [](void* context, void* data, int size) {
            auto* s = static_cast<Sink*>(context);
            if (std::fwrite(data, 1, static_cast<size_t>(size), s->file) != static_cast<size_t>(size)) s->ok = false;
        },
        &sink, picture.width, picture.height, 4, picture.rgba.data(), picture.width * 4);
    // Closing flushes what stdio still holds, so a full disk may show only here. It comes before
    // the checks so that a failed write closes the file too.
    bool closed = std::fclose(file) == 0;
    if (!written || !sink.ok || !closed) {
        error = "screenshot " + path + ": the file could not be written";
        return false;
    }
    return true;
}

} // namespace engine
