/*
 * Owns one framebuffer with its colour and depth renderbuffers, as GL names where 0 means none.
 * The size is recorded only once the framebuffer proves complete, so reserve can tell from it
 * whether a request already fits.
 */
#include "engine/render/offscreen_buffer.h"

#include <algorithm>
#include <utility>

namespace engine {

OffscreenBuffer& OffscreenBuffer::operator=(OffscreenBuffer&& other) noexcept {
    if (this != &other) {
        // Emptied before the swaps, so other ends up with zeros and its destructor deletes
        // nothing.
        release();
        std::swap(framebuffer_, other.framebuffer_);
        std::swap(color_, other.color_);
        std::swap(depth_, other.depth_);
        std::swap(width_, other.width_);
        std::swap(height_, other.height_);
    }
    return *this;
}

bool OffscreenBuffer::reserve(int width, int height) {
    if (framebuffer_ && width <= width_ && height <= height_) return true;
    // Each side grows on its own: a 768×432 buffer asked for 896×400 becomes 896×432.
    int w = std::max(width, width_), h = std::max(height, height_);
    release();
    glGenRenderbuffers(1, &color_);
    glBindRenderbuffer(GL_RENDERBUFFER, color_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glGenFramebuffers(1, &framebuffer_);
    GLint previous = 0;
    // Completeness can only be checked on a bound framebuffer, so the caller's binding is noted
    // here and put back afterwards.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    if (!complete) {
        // The smaller buffer went before the attempt, so a failure leaves none at all.
        release();
        return false;
    }
    width_ = w;
    height_ = h;
    return true;
}

void OffscreenBuffer::release() {
    if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
    if (color_) glDeleteRenderbuffers(1, &color_);
    if (depth_) glDeleteRenderbuffers(1, &depth_);
    framebuffer_ = color_ = depth_ = 0;
    width_ = height_ = 0;
}

} // namespace engine
