#pragma once
// The one place that includes OpenGL. The renderer keeps to what OpenGL ES 3.0 / WebGL2 also
// offer (vertex arrays and buffers, 2D textures, framebuffers with blits, no geometry shaders,
// no buffer mapping), so the browser build swaps this include and nothing else.
#if defined(__EMSCRIPTEN__)
#include <GLES3/gl3.h>
#else
#include <GL/glew.h>
#endif
