#pragma once
// A linked GLSL program. Sources are written in the common subset of GLSL 330 core and GLSL ES 3.00;
// the version line (and on ES the precision lines) is put in front here, chosen by the context the
// program is compiled on, so a desktop, a browser and a phone compile the same sources.

#include <string>
#include <string_view>

struct ShaderSource;

class ShaderProgram {
public:
    // Compiles and links on the current context; throws std::runtime_error with the driver's log,
    // naming the source.
    explicit ShaderProgram(const ShaderSource& source);
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    void Use() const;
    int Uniform(const char* name) const;  // -1 when the program has no such uniform
    unsigned id() const { return program_; }

    // The lines before a body for a context whose GL_VERSION string reads `glVersion`: GLSL 330 core
    // on desktop GL, GLSL ES 3.00 with high float precision on OpenGL ES and WebGL.
    static std::string Prelude(std::string_view glVersion);

private:
    unsigned program_ = 0;
};
