#pragma once
// A linked GLSL program with its uniforms looked up once by name.
#include <epoxy/gl.h>

#include <string>
#include <unordered_map>

namespace owl::desktop {

class GlProgram {
  public:
    // Throws std::runtime_error with the driver's log when a shader does not compile or link:
    // that is a bug in the program, reported once at start-up.
    GlProgram(const char* vertexSource, const char* fragmentSource);
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;
    ~GlProgram();

    void use() const { glUseProgram(program_); }
    // -1 when the driver optimised the uniform away; GL ignores writes to -1.
    GLint uniform(const char* name);

  private:
    GLuint program_ = 0;
    std::unordered_map<std::string, GLint> uniforms_;
};

}  // namespace owl::desktop
