#pragma once
// The renderer's GLSL programs: the lit meshes, the shadow map, the sky and the UI quads.

#include <string>

struct ShaderSource {
    const char* name;    // in compile errors
    const char* vertex;  // bodies without a version line
    const char* fragment;
};

// A program's text put together from snippets (it owns the strings `source()` points into).
struct ComposedShader {
    std::string name, vertex, fragment;
    ShaderSource source() const { return {name.c_str(), vertex.c_str(), fragment.c_str()}; }
};

// The lit look of world meshes: a half-Lambert sun, ambient light, fog, and what a material asks
// for (a texture, a glint, the sun's shadows), for one way of placing the mesh.
enum class LitPlacement { InWorld, PerCopy, ByJoints };  // a world-space batch, instanced copies, skinned
constexpr unsigned kLitTextured = 1, kLitGlossy = 2, kLitShadowed = 4;  // features, or-ed
constexpr unsigned kLitVariants = 8;                                    // feature sets
ComposedShader LitShader(LitPlacement placement, unsigned features);

extern const ShaderSource kDepthShader;           // the sun's shadow map: positions only
extern const ShaderSource kInstancedDepthShader;  // the shadow map from instanced copies
extern const ShaderSource kSkinnedDepthShader;    // the shadow map from a skinned model
extern const ShaderSource kSkyShader;  // a grid over the screen at the far plane: gradient, sun glow, clouds
extern const ShaderSource kUiShader;   // window-pixel quads, texture times vertex colour
