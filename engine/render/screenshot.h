#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// Pixels read back from the current framebuffer: RGBA, rows top to bottom.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;

    // (0, 0) is the top-left pixel.
    const uint8_t* at(int x, int y) const { return rgba.data() + (static_cast<size_t>(y) * width + x) * 4; }
};

Picture readFramebuffer(int width, int height);
// False with `error` naming the file when it cannot be written.
bool writePng(const Picture& picture, const std::string& path, std::string& error);

} // namespace engine
