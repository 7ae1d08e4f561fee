#pragma once
// A failure of the GPU side that the renderer cannot work around (a shader that does not
// compile, a framebuffer the driver refuses). Raised while the renderer is set up.
#include <stdexcept>

namespace eng {

class RenderError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace eng
