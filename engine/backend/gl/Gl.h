#pragma once
// The renderer's one way to the GL entry points. It calls only what OpenGL 3.3 core and OpenGL ES 3.0
// (WebGL 2) both have; libepoxy resolves them on either kind of context. A browser or phone build
// that links its platform's ES 3 library directly takes the header of that library instead.

#if defined(__EMSCRIPTEN__) || defined(__ANDROID__)
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif
