#pragma once

#include <epoxy/gl.h>

#include <utility>

namespace engine {

// A colour and depth framebuffer off the screen. It grows to the largest size asked for and a
// picture uses its bottom-left part, so drawing at a smaller size never reallocates.
class OffscreenBuffer {
public:
    OffscreenBuffer() = default;
    ~OffscreenBuffer() { release(); }
    OffscreenBuffer(OffscreenBuffer&& other) noexcept { *this = std::move(other); }
    OffscreenBuffer& operator=(OffscreenBuffer&& other) noexcept;
    OffscreenBuffer(const OffscreenBuffer&) = delete;
    OffscreenBuffer& operator=(const OffscreenBuffer&) = delete;

    // False when no framebuffer of that size can be made (it is then left empty).
    bool reserve(int width, int height);
    void release();
    GLuint framebuffer() const { return framebuffer_; }

private:
    GLuint framebuffer_ = 0, color_ = 0, depth_ = 0;
    int width_ = 0, height_ = 0;
};

} // namespace engine
