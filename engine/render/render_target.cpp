/*
 * Owns the offscreen framebuffers of a frame and moves the finished picture out of them. Resize
 * has to come first, as the constructor only settles the sample count. A frame is then drawn after
 * BindForDrawing and completed by Resolve, and BlitTo and Read take their pixels from the resolved
 * framebuffer. Without MSAA the drawing goes straight into that framebuffer.
 */
#include "engine/render/render_target.h"

#include <algorithm>

#include "engine/render/render_error.h"

namespace eng {

// The request is held between 0 and the driver's limit: 16 becomes 8 where the limit is 8, and -1
// becomes 0. The query needs a current GL context.
RenderTarget::RenderTarget(int samples) : samples_(std::max(samples, 0)) {
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    samples_ = std::min(samples_, static_cast<int>(maxSamples));
}

RenderTarget::~RenderTarget() { Release(); }

// GL ignores zero names, so this also cleans up after a Create that stopped halfway. Zeroing the
// names makes a second call harmless.
void RenderTarget::Release() {
    const GLuint fbos[] = {resolvedFbo_, msaaFbo_};
    glDeleteFramebuffers(2, fbos);
    glDeleteTextures(1, &resolvedColor_);
    const GLuint renderbuffers[] = {resolvedDepth_, msaaColor_, msaaDepth_};
    glDeleteRenderbuffers(3, renderbuffers);
    resolvedFbo_ = resolvedColor_ = resolvedDepth_ = msaaFbo_ = msaaColor_ = msaaDepth_ = 0;
}

// On false the objects made so far stay in the members, and the caller has to Release them before
// trying again.
bool RenderTarget::Create(glm::ivec2 size, int samples) {
    glGenTextures(1, &resolvedColor_);
    glBindTexture(GL_TEXTURE_2D, resolvedColor_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenRenderbuffers(1, &resolvedDepth_);
    glBindRenderbuffer(GL_RENDERBUFFER, resolvedDepth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.x, size.y);
    glGenFramebuffers(1, &resolvedFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, resolvedFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, resolvedColor_, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, resolvedDepth_);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) return false;

    if (samples > 0) {
        glGenRenderbuffers(1, &msaaColor_);
        glBindRenderbuffer(GL_RENDERBUFFER, msaaColor_);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, size.x, size.y);
        // The attachments of a framebuffer must agree in their sample count, so the multisampled
        // colour cannot share the plain depth buffer.
        glGenRenderbuffers(1, &msaaDepth_);
        glBindRenderbuffer(GL_RENDERBUFFER, msaaDepth_);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, size.x, size.y);
        glGenFramebuffers(1, &msaaFbo_);
        glBindFramebuffer(GL_FRAMEBUFFER, msaaFbo_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msaaColor_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, msaaDepth_);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) return false;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return true;
}

void RenderTarget::Resize(glm::ivec2 size) {
    // A side of zero or less would make no usable framebuffer, so (0, 720) becomes (1, 720).
    size = glm::max(size, glm::ivec2(1));
    if (size == size_) return;
    Release();
    if (!Create(size, samples_)) {
        // Some drivers refuse multisampled buffers of a size or format: draw without MSAA.
        Release();
        // This lasts for later resizes as well, and it sends BindForDrawing and Resolve down the
        // path without MSAA.
        samples_ = 0;
        if (!Create(size, 0)) {
            Release();
            throw RenderError("the driver refuses an offscreen framebuffer of " + std::to_string(size.x) +
                              " x " + std::to_string(size.y));
        }
    }
    size_ = size;
}

void RenderTarget::BindForDrawing() const {
    glBindFramebuffer(GL_FRAMEBUFFER, samples_ > 0 ? msaaFbo_ : resolvedFbo_);
    glViewport(0, 0, size_.x, size_.y);
}

// GL resolves multisampled colour only between rectangles of equal size, so this copies one to one
// and leaves scaling to BlitTo. The early return does not touch the framebuffer binding, while the
// full path ends with framebuffer 0 bound.
void RenderTarget::Resolve() const {
    if (samples_ == 0) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, msaaFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolvedFbo_);
    glBlitFramebuffer(0, 0, size_.x, size_.y, 0, 0, size_.x, size_.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Shows what the last Resolve left. The blit wants corners instead of a size, so a viewport of (0,
// 60, 1280, 720) runs from (0, 60) to (1280, 780).
void RenderTarget::BlitTo(GLuint framebuffer, glm::ivec4 viewport) const {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, resolvedFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer);
    // At equal size nearest sampling copies the pixels exactly; a scaled copy is smoothed.
    const bool sameSize = viewport.z == size_.x && viewport.w == size_.y;
    glBlitFramebuffer(0, 0, size_.x, size_.y, viewport.x, viewport.y, viewport.x + viewport.z,
                      viewport.y + viewport.w, GL_COLOR_BUFFER_BIT, sameSize ? GL_NEAREST : GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Waits for the GPU to finish the drawing, so it is costly within a frame. Four bytes a pixel make
// a 2 x 3 picture 24 bytes long.
PixelImage RenderTarget::Read() const {
    PixelImage image;
    image.width = size_.x;
    image.height = size_.y;
    image.rgba.resize(static_cast<std::size_t>(size_.x) * static_cast<std::size_t>(size_.y) * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, resolvedFbo_);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size_.x, size_.y, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return image;
}

}  // namespace eng
