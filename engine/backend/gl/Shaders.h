#pragma once
// The renderer's GLSL programs: the lit meshes, the shadow map, the sky and the UI quads.

struct ShaderSource {
    const char* name;    // in compile errors
    const char* vertex;  // bodies without a version line
    const char* fragment;
};

extern const ShaderSource
    kLitShader;  // world meshes: half-Lambert sun with shadows, ambient, glint, fog, texture
extern const ShaderSource kInstancedShader;       // the lit look on copies of one mesh, one matrix each
extern const ShaderSource kSkinnedShader;         // the lit look on a mesh posed by its joints (GPU skinning)
extern const ShaderSource kDepthShader;           // the sun's shadow map: positions only
extern const ShaderSource kInstancedDepthShader;  // the shadow map from instanced copies
extern const ShaderSource kSkinnedDepthShader;    // the shadow map from a skinned model
extern const ShaderSource
    kSkyShader;                       // one full-screen triangle at the far plane: gradient, sun glow, clouds
extern const ShaderSource kUiShader;  // window-pixel quads, texture times vertex colour
