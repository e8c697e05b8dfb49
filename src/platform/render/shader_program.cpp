/*
 * Compiles two GLSL sources and links them, stopping at the first stage that fails and handing the
 * driver's log back as text. Each GL name made on the way is deleted before a failed return, so
 * the caller owns nothing but a finished program. A context must be current.
 */
#include "platform/render/shader_program.h"

#include <GLES3/gl3.h>

namespace slipline {
namespace {

constexpr GLsizei kLogSize = 2048;

GLuint CompileStage(GLenum stage, const std::string& source, std::string& error) {
    const GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[kLogSize] = {};
        glGetShaderInfoLog(shader, kLogSize, nullptr, log);
        error = log;
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

unsigned LinkShaderProgram(const std::string& vertexSource, const std::string& fragmentSource, std::string& error) {
    const GLuint vs = CompileStage(GL_VERTEX_SHADER, vertexSource, error);
    // Skipped after a vertex failure, so `error` keeps the vertex log.
    const GLuint fs = vs ? CompileStage(GL_FRAGMENT_SHADER, fragmentSource, error) : 0;
    if (!fs) {
        if (vs) glDeleteShader(vs);
        return 0;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // An attached shader is only flagged here; GL frees it along with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[kLogSize] = {};
        glGetProgramInfoLog(program, kLogSize, nullptr, log);
        error = log;
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

}  // namespace slipline
