/*
 * Builds a GL program from a vertex and a fragment body and owns its handle until destruction. The
 * constructor reads the context's version, compiles both stages with the same prelude and links
 * them, so the context must be current by then. A failure at any stage deletes the GL objects made
 * so far before throwing.
 */
#include "engine/backend/gl/ShaderProgram.h"

#include <stdexcept>
#include <string>

#include "engine/backend/gl/Gl.h"
#include "engine/backend/gl/Shaders.h"

namespace {

GLuint Compile(std::string_view name, GLenum stage, const std::string& prelude, std::string_view body) {
    // GLSL wants the version line ahead of all other code, so the prelude goes before the body and
    // any defines it opens with.
    std::string source = prelude + std::string(body);
    GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        glDeleteShader(shader);
        throw std::runtime_error("shader " + std::string(name) +
                                 (stage == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)") + ": " + log);
    }
    return shader;
}

}  // namespace

std::string ShaderProgram::Prelude(std::string_view glVersion) {
    // ES contexts say "OpenGL ES 3.0 ..."; browsers may say "WebGL 2.0 ..." instead.
    bool es = glVersion.starts_with("OpenGL ES") || glVersion.starts_with("WebGL");
    if (!es) return "#version 330 core\n";
    // Fog distances and world positions need more than mediump's range.
    return "#version 300 es\nprecision highp float;\nprecision highp int;\n";
}

ShaderProgram::ShaderProgram(const ShaderSource& source) {
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    // A null version string counts as empty and so selects the desktop prelude.
    std::string prelude = Prelude(version ? version : "");
    std::string_view name = source.name;
    GLuint vs = Compile(name, GL_VERTEX_SHADER, prelude, source.vertex);
    GLuint fs = 0;
    // The vertex shader is still held by a bare handle here, so a failed fragment stage has to
    // delete it before passing the error on.
    try {
        fs = Compile(name, GL_FRAGMENT_SHADER, prelude, source.fragment);
    } catch (...) {
        glDeleteShader(vs);
        throw;
    }
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    glLinkProgram(program_);
    // Attached shaders are merely marked for deletion; GL frees them along with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(program_, sizeof log, nullptr, log);
        // The destructor does not run when a constructor throws, so the program is deleted here,
        // after its log has been read.
        glDeleteProgram(program_);
        throw std::runtime_error("shader " + std::string(name) + " (link): " + log);
    }
}

ShaderProgram::~ShaderProgram() {
    if (program_) glDeleteProgram(program_);
}

void ShaderProgram::Use() const {
    glUseProgram(program_);
}

int ShaderProgram::Uniform(const char* name) const {
    return glGetUniformLocation(program_, name);
}
