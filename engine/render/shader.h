#pragma once
// A compiled GLSL program made from one source for both targets: the body is written in the
// common subset of GLSL 3.30 core and GLSL ES 3.00, and ShaderProgram prepends the header of the
// current context ("#version 330 core", or "#version 300 es" with default precisions on an
// OpenGL ES context such as a browser's).
#include <map>
#include <string>
#include <unordered_map>

#include "engine/render/gl.h"

namespace eng {

class ShaderProgram {
public:
    // Throws RenderError with the driver's log when a stage does not compile or link; `name`
    // goes in the message.
    ShaderProgram(const std::string& name, const std::string& vertexBody, const std::string& fragmentBody);
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    void Use() const { glUseProgram(program_); }
    // -1 when the program has no such uniform (the GL ignores writes to -1).
    GLint Uniform(const char* name);

    // The header for the current context.
    static const char* Header();
    static bool ContextIsEs();

private:
    GLuint program_ = 0;
    // Looked up by the name as given, without building a string each frame.
    std::map<std::string, GLint, std::less<>> uniforms_;
};

}  // namespace eng
