/*
 * Compiles a vertex and a fragment shader, links them into one program and caches its uniform
 * locations. A failure at any stage hands back the driver's log, naming the program and stage, and
 * leaves no shader object behind. build() comes first: uniform() and the destructor work on the id
 * it stores.
 */
#include "engine/render/gl_program.h"

#include <vector>

namespace engine {
namespace {

// The desktop context is 3.3 core; GLES 3.0 would use "#version 300 es" with the same bodies.
constexpr const char* kHeader = "#version 330 core\nprecision highp float;\n";

GLuint compile(GLenum stage, const char* body, std::string& log) {
    GLuint shader = glCreateShader(stage);
    // The header goes first because #version must precede everything but comments and white space;
    // the null lengths mean both strings end in a zero.
    const char* sources[] = {kHeader, body};
    glShaderSource(shader, 2, sources, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        // One extra zeroed byte keeps the text terminated even at length 0.
        std::vector<char> text(static_cast<size_t>(length) + 1);
        glGetShaderInfoLog(shader, length, nullptr, text.data());
        log = text.data();
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

} // namespace

GLint GlProgram::uniform(const char* name) const {
    // Compares addresses, not text: the same name at another address is asked for again and gets
    // its own entry. A location of -1 is remembered too.
    for (const auto& [key, location] : locations_)
        if (key == name) return location;
    GLint location = glGetUniformLocation(id_, name);
    locations_.emplace_back(name, location);
    return location;
}

GlProgram::~GlProgram() {
    if (id_) glDeleteProgram(id_);
}

bool GlProgram::build(const char* name, const char* vertexSource, const char* fragmentSource, std::string& error) {
    std::string log;
    GLuint vs = compile(GL_VERTEX_SHADER, vertexSource, log);
    if (!vs) {
        error = std::string("shader ") + name + " (vertex): " + log;
        return false;
    }
    GLuint fs = compile(GL_FRAGMENT_SHADER, fragmentSource, log);
    if (!fs) {
        glDeleteShader(vs);
        error = std::string("shader ") + name + " (fragment): " + log;
        return false;
    }
    id_ = glCreateProgram();
    glAttachShader(id_, vs);
    glAttachShader(id_, fs);
    glLinkProgram(id_);
    // An attached shader is only marked for deletion here and goes when the program does, so the
    // link result is unaffected.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(id_, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetProgramiv(id_, GL_INFO_LOG_LENGTH, &length);
        std::vector<char> text(static_cast<size_t>(length) + 1);
        glGetProgramInfoLog(id_, length, nullptr, text.data());
        error = std::string("shader ") + name + " (link): " + text.data();
        glDeleteProgram(id_);
        // Zero keeps the destructor from deleting the program again.
        id_ = 0;
        return false;
    }
    return true;
}

void GlProgram::releaseCompiler() {
    // core in OpenGL ES 2.0 and desktop 4.1; a 3.3 context has it only through the extension
    if (!epoxy_is_desktop_gl() || epoxy_gl_version() >= 41 || epoxy_has_gl_extension("GL_ARB_ES2_compatibility"))
        glReleaseShaderCompiler();
}

} // namespace engine
