#pragma once
// A linked GLSL program. Sources are written in the common subset of GLSL 330 core and GLSL ES 3.00;
// the version line (and the ES precision line) is put in front here, so a phone build changes one place.

#include <string>
#include <string_view>

class ShaderProgram {
public:
    // Compiles and links; throws std::runtime_error with the driver's log, naming `name`.
    ShaderProgram(std::string_view name, std::string_view vertexBody, std::string_view fragmentBody);
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    void Use() const;
    int Uniform(const char* name) const;  // -1 when the program has no such uniform
    unsigned id() const { return program_; }

    static std::string VersionHeader();  // "#version 330 core" or the ES equivalent

private:
    unsigned program_ = 0;
};
