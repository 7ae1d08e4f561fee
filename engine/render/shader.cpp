/*
 * Compiles a vertex and a fragment body behind the header that suits the current context, links
 * them into one program and remembers uniform locations by name. A failing stage or link deletes
 * the GL objects made so far and throws with the driver's log, so a constructed program is a
 * linked one. A context must be current throughout, also on destruction.
 */
#include "engine/render/shader.h"

#include <vector>

#include "engine/render/render_error.h"

namespace eng {
namespace {

GLuint Compile(GLenum stage, const std::string& name, const std::string& body) {
    // GLSL wants the version line before all other code, so the header goes first.
    const std::string source = std::string(ShaderProgram::Header()) + body;
    const GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        // At least one zeroed char, so the text is terminated even when the driver gives no log.
        std::vector<char> log(static_cast<std::size_t>(length > 1 ? length : 1));
        glGetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
        glDeleteShader(shader);
        throw RenderError("shader '" + name + "' (" + (stage == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                          ") does not compile: " + log.data());
    }
    return shader;
}

}  // namespace

bool ShaderProgram::ContextIsEs() {
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    return version != nullptr && std::string(version).rfind("OpenGL ES", 0) == 0;
}

const char* ShaderProgram::Header() {
    return ContextIsEs() ? "#version 300 es\nprecision highp float;\nprecision highp sampler2DShadow;\n"
                         : "#version 330 core\n";
}

ShaderProgram::ShaderProgram(const std::string& name, const std::string& vertexBody,
                             const std::string& fragmentBody) {
    const GLuint vertex = Compile(GL_VERTEX_SHADER, name, vertexBody);
    GLuint fragment = 0;
    // The destructor does not run when the constructor throws, so the vertex shader is deleted by
    // hand.
    try {
        fragment = Compile(GL_FRAGMENT_SHADER, name, fragmentBody);
    } catch (...) {
        glDeleteShader(vertex);
        throw;
    }
    program_ = glCreateProgram();
    glAttachShader(program_, vertex);
    glAttachShader(program_, fragment);
    glLinkProgram(program_);
    // Attached shaders are only marked for deletion and go with the program.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        GLint length = 0;
        glGetProgramiv(program_, GL_INFO_LOG_LENGTH, &length);
        std::vector<char> log(static_cast<std::size_t>(length > 1 ? length : 1));
        glGetProgramInfoLog(program_, static_cast<GLsizei>(log.size()), nullptr, log.data());
        glDeleteProgram(program_);
        throw RenderError("shader '" + name + "' does not link: " + log.data());
    }
}

ShaderProgram::~ShaderProgram() { glDeleteProgram(program_); }

GLint ShaderProgram::Uniform(const char* name) {
    auto found = uniforms_.find(std::string_view(name));
    if (found != uniforms_.end()) return found->second;
    const GLint location = glGetUniformLocation(program_, name);
    // A missing uniform's -1 is stored too, so the driver is asked once per name.
    uniforms_.emplace(name, location);
    return location;
}

}  // namespace eng
