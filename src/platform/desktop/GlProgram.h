#pragma once
// A linked GLSL program with its uniforms looked up once by name.
#include <epoxy/gl.h>

#include <string>
#include <unordered_map>

namespace owl::desktop {

class GlProgram {
  public:
    // Keeps the sources; the program is compiled and linked when first used. The rasteriser
    // keeps a megabyte or more for every program it compiles, and some are drawn with only in
    // rain or after a knock. Throws std::runtime_error with the driver's log when a shader does
    // not compile or link: that is a bug in the program, reported the first time it is drawn.
    GlProgram(std::string vertexSource, std::string fragmentSource);
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;
    ~GlProgram();

    void use() { glUseProgram(built()); }
    // -1 when the driver optimised the uniform away; GL ignores writes to -1.
    GLint uniform(const char* name);
    // Compiles and links now, if not yet done (tests that every program builds).
    GLuint built();

  private:
    std::string vertexSource_, fragmentSource_;
    GLuint program_ = 0;
    std::unordered_map<std::string, GLint> uniforms_;
};

}  // namespace owl::desktop
