/*
 * Holds shader sources until they are first needed, then compiles and links them into one program.
 * The constructor makes no GL calls; built() does the work on its first use and uniform() may
 * trigger it, so either can throw and needs a current context. Once linked, the program name and
 * the looked-up uniform locations are reused.
 */
#include "desktop/GlProgram.h"

#include <stdexcept>
#include <utility>
#include <vector>

namespace owl::desktop {

namespace {

// Returns a shader the caller must delete, or throws with the driver's log after deleting it.
GLuint compile(GLenum kind, const char* source) {
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        // The extra byte keeps the text terminated, and the buffer usable, even when the driver
        // reports a log length of 0.
        std::vector<char> log(static_cast<std::size_t>(length) + 1);
        glGetShaderInfoLog(shader, length, nullptr, log.data());
        glDeleteShader(shader);
        throw std::runtime_error(std::string("shader does not compile: ") + log.data());
    }
    return shader;
}

}  // namespace

GlProgram::GlProgram(std::string vertexSource, std::string fragmentSource)
    : vertexSource_(std::move(vertexSource)), fragmentSource_(std::move(fragmentSource)) {}

GLuint GlProgram::built() {
    if (program_) return program_;
    const GLuint vs = compile(GL_VERTEX_SHADER, vertexSource_.c_str());
    const GLuint fs = compile(GL_FRAGMENT_SHADER, fragmentSource_.c_str());
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    glLinkProgram(program_);
    // Still attached, the shaders are only marked here and go when the program is deleted.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetProgramiv(program_, GL_INFO_LOG_LENGTH, &length);
        std::vector<char> log(static_cast<std::size_t>(length) + 1);
        glGetProgramInfoLog(program_, length, nullptr, log.data());
        glDeleteProgram(program_);
        // Back to zero, so the destructor does not delete it twice and a later call tries again;
        // the sources are still there, being cleared after success alone.
        program_ = 0;
        throw std::runtime_error(std::string("shader program does not link: ") + log.data());
    }
    // What it was built from is no longer needed.
    vertexSource_ = {};
    fragmentSource_ = {};
    return program_;
}

// A program that was never built has nothing to free.
GlProgram::~GlProgram() {
    if (program_) glDeleteProgram(program_);
}

GLint GlProgram::uniform(const char* name) {
    auto it = uniforms_.find(name);
    if (it != uniforms_.end()) return it->second;
    // Linking fixes the locations, so they can be cached. A name the program does not use gives
    // -1, which is cached too and which glUniform calls ignore.
    const GLint location = glGetUniformLocation(built(), name);
    uniforms_.emplace(name, location);
    return location;
}

}  // namespace owl::desktop
