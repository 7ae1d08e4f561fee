#pragma once
// The picture the renderer draws into: an offscreen framebuffer of the world's screen size,
// multisampled when the driver allows, resolved into a plain colour texture that the window
// shows (scaled to fit) and that screenshots read. Drawing offscreen keeps what is read back
// independent of the window: hidden, covered or of another size.
#include <glm/glm.hpp>

#include "engine/render/gl.h"
#include "engine/render/pixel_image.h"

namespace eng {

class RenderTarget {
public:
    explicit RenderTarget(int samples);
    ~RenderTarget();
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    // Makes the buffers `size` pixels (at least 1 x 1); cheap when the size does not change.
    void Resize(glm::ivec2 size);
    glm::ivec2 size() const { return size_; }
    int samples() const { return samples_; }

    // Binds the framebuffer to draw into and sets the viewport to all of it.
    void BindForDrawing() const;
    // Resolves the multisampled drawing into the colour texture (nothing to do without MSAA).
    void Resolve() const;
    // Copies the resolved picture into `framebuffer` at `viewport` (x, y, width, height).
    void BlitTo(GLuint framebuffer, glm::ivec4 viewport) const;
    PixelImage Read() const;

private:
    void Release();
    bool Create(glm::ivec2 size, int samples);

    int samples_;
    glm::ivec2 size_{0, 0};
    GLuint resolvedFbo_ = 0;
    GLuint resolvedColor_ = 0;  // texture
    GLuint resolvedDepth_ = 0;  // renderbuffer (drawn into when there is no MSAA)
    GLuint msaaFbo_ = 0;
    GLuint msaaColor_ = 0;
    GLuint msaaDepth_ = 0;
};

}  // namespace eng
