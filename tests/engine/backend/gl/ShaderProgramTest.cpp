// The version and precision lines put before every shader body, by the context's GL_VERSION.
#include <gtest/gtest.h>

#include "engine/backend/gl/ShaderProgram.h"

TEST(ShaderProgramTest, ThePreludeFollowsTheKindOfContext) {
    const std::string desktop = "#version 330 core\n";
    const std::string es = "#version 300 es\nprecision highp float;\nprecision highp int;\n";
    struct Case {
        const char* version;
        const std::string& prelude;
    };
    const Case cases[] = {
        {"4.5 (Core Profile) Mesa 22.3.6", desktop}, {"3.3 (Core Profile) Mesa 22.3.6", desktop},
        {"OpenGL ES 3.0 Mesa 22.3.6", es},           {"OpenGL ES 3.2 NVIDIA 535.54", es},
        {"WebGL 2.0 (OpenGL ES 3.0 Chromium)", es},  {"", desktop},  // no answer: the desktop's
    };
    for (const Case& c : cases) EXPECT_EQ(ShaderProgram::Prelude(c.version), c.prelude) << c.version;
}
