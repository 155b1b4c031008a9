#pragma once

#include <epoxy/gl.h>

#include <string>
#include <utility>
#include <vector>

namespace engine {

// A linked shader program. Sources are written without a #version line: the common subset of
// GLSL 3.30 core and GLSL ES 3.00, with the version line of the platform put in front.
class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // False with the compiler's log in `error`.
    bool build(const char* name, const char* vertexSource, const char* fragmentSource, std::string& error);
    void use() const { glUseProgram(id_); }
    // Locations are looked up once per name (callers pass string literals) and remembered, since
    // asking the driver by name every frame costs more than the drawing calls themselves.
    GLint uniform(const char* name) const;
    GLuint id() const { return id_; }
    // Lets the driver drop what it keeps for compiling once a batch of programs is built: Mesa
    // holds its GLSL built-in library, about 6 MB, from the first compile on. A later build makes
    // it again, in a few milliseconds.
    static void releaseCompiler();

private:
    GLuint id_ = 0;
    mutable std::vector<std::pair<const char*, GLint>> locations_;
};

} // namespace engine
