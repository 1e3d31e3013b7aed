/*
 * Compiles a vertex and a fragment shader, links them into a program and caches its uniform
 * locations. Build has to succeed before Use or Uniform is of any use, and it may be called again
 * to replace the program. The uniform cache belongs to the current program and is emptied whenever
 * that changes.
 */
#include "runtime/GlProgram.h"

#include <epoxy/gl.h>

namespace rt {
namespace {

// Returns 0 with the driver's log in `error` on failure. The length is passed explicitly because a
// string_view need not end in a null byte.
GLuint Compile(GLenum stage, std::string_view source, std::string& error) {
    GLuint shader = glCreateShader(stage);
    const char* text = source.data();
    const auto length = static_cast<GLint>(source.size());
    glShaderSource(shader, 1, &text, &length);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == 0) {
        char log[2048] = {};
        glGetShaderInfoLog(shader, sizeof(log), nullptr, log);
        error = std::string(stage == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log;
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

GlProgram::~GlProgram() {
    if (id_ != 0) glDeleteProgram(id_);
}

bool GlProgram::Build(std::string_view name, std::string_view vertexSource, std::string_view fragmentSource,
                      std::string& error) {
    std::string stageError;
    GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, stageError);
    // The fragment stage is skipped once the vertex stage has failed, so stageError holds the
    // first failure.
    GLuint fs = vs != 0 ? Compile(GL_FRAGMENT_SHADER, fragmentSource, stageError) : 0;
    if (vs == 0 || fs == 0) {
        if (vs != 0) glDeleteShader(vs);
        error = std::string(name) + ": " + stageError;
        return false;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Shaders attached to a program are only marked for deletion, and go away with it.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok == 0) {
        char log[2048] = {};
        glGetProgramInfoLog(program, sizeof(log), nullptr, log);
        error = std::string(name) + ": link: " + log;
        glDeleteProgram(program);
        return false;
    }
    // The old program is replaced only now, so a failed rebuild leaves it and its cached locations
    // usable.
    if (id_ != 0) glDeleteProgram(id_);
    id_ = program;
    uniforms_.clear();
    return true;
}

void GlProgram::Use() const {
    glUseProgram(id_);
}

// A location of -1 is cached too, so a missing uniform costs one driver query per program.
int GlProgram::Uniform(const char* name) {
    auto it = uniforms_.find(name);
    if (it != uniforms_.end()) return it->second;
    const int loc = glGetUniformLocation(id_, name);
    uniforms_.emplace(name, loc);
    return loc;
}

}  // namespace rt
