#include "engine/backend/gl/Shaders.h"

#include <string>

// Bodies only: ShaderProgram puts the version and precision lines of the context in front. They keep
// to what GLSL 330 core and GLSL ES 3.00 both accept.

namespace {

// The vertex stages are composed of snippets: what a mesh vertex brings, how it is placed in the
// world (as it stands, by a copy's matrix, or by the joints of a skeleton), and what is handed on
// from the placed vertex (everything the lit fragment stage reads, or the position alone for the
// shadow map). Each placing snippet ends in Emit(world, normal, uv, colour).

// A vertex of a mesh in the renderer's layout, and the material's texture tiling.
const char* const meshAttributes = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform vec2 uUvScale;
uniform vec2 uUvOffset;
)";

// Hands the lit fragment stage its inputs, the point's place in the shadow map among them, how deep
// in the fog it stands, and the light it gets: the facets carry one normal each, so the light worked
// out at a triangle's corners is the light across it (and across the few smooth surfaces, the ground's
// gentle relief and the horses, it varies too slowly to tell). The light comes times the colour, in
// the part a shadow leaves and the part it takes away; the fragment stage is left the shadow, the
// texture and the fog. On a software GPU every value handed on is worked out again at every pixel.
const char* const litEmit = R"(
uniform mat4 uViewProjection;
uniform mat4 uLightViewProjection;
uniform vec3 uEye;
uniform vec2 uFog;  // where the fog starts and where it hides all; none when y <= x
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec4 uColor;
uniform float uShadowBias;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec3 vShadow;     // the point in the shadow map, its depth less the bias its slope needs
out float vFog;
out vec4 vLit;        // colour times the sky's light and the part of the sun's a shadow leaves; alpha
out vec3 vShadowable; // colour times the part of the sun's light a shadow takes away
void Emit(vec4 world, vec3 normal, vec2 uv, vec4 color) {
    vWorld = world.xyz;
    vNormal = normal;
    vUv = uv;
    vFog = uFog.y > uFog.x ? clamp((distance(world.xyz, uEye) - uFog.x) / (uFog.y - uFog.x), 0.0, 1.0) : 0.0;
    // Half-Lambert: faces turned from the sun keep some shape instead of going flat dark; a shadow
    // leaves 35 % of the sun's light. Faces turned away are dark already and take no shadow, so the
    // map's edge along their outline never shows.
    vec3 n = normalize(normal);
    float facing = dot(n, -uLightDirection);
    float wrap = facing * 0.5 + 0.5;
    vec3 sun = uLightColor * (wrap * wrap);
    float shadowed = facing > 0.0 ? 1.0 : 0.0;
    vec4 base = uColor * color;
    vLit = vec4(base.rgb * (uAmbient * (0.75 + 0.25 * n.y) + sun * (1.0 - 0.65 * shadowed)), base.a);
    vShadowable = base.rgb * sun * (0.65 * shadowed);
    vShadow = (uLightViewProjection * world).xyz * 0.5 + 0.5;
    vShadow.z -= uShadowBias * (1.0 + 2.0 * (1.0 - facing));
    gl_Position = uViewProjection * world;
}
)";

// The shadow pass: the position alone, uViewProjection being the sun's.
const char* const depthEmit = R"(
uniform mat4 uViewProjection;
void Emit(vec4 world, vec3 normal, vec2 uv, vec4 color) {
    gl_Position = uViewProjection * world;
}
)";

// A mesh whose vertices are already in the world (a batch of a material's meshes).
const char* const placedInWorld = R"(
void main() {
    Emit(vec4(aPosition, 1.0), aNormal, aUv * uUvScale + uUvOffset, aColor);
}
)";

// Copies of one mesh, each placed by its own matrix (an attribute stepped once per copy).
const char* const placedPerCopy = R"(
layout(location = 4) in mat4 aPlacement;
void main() {
    Emit(aPlacement * vec4(aPosition, 1.0), mat3(aPlacement) * aNormal, aUv * uUvScale + uUvOffset, aColor);
}
)";

// A skinned model in its own space: each vertex follows up to four joints by its weights, then the
// model's placement takes it to the world. Its vertices have no texture coordinate.
const char* const placedByJoints = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aJoints;
layout(location = 4) in vec4 aWeights;
uniform mat4 uModel;
uniform mat4 uJoints[48];
void main() {
    mat4 skin = aWeights.x * uJoints[int(aJoints.x)] + aWeights.y * uJoints[int(aJoints.y)] +
                aWeights.z * uJoints[int(aJoints.z)] + aWeights.w * uJoints[int(aJoints.w)];
    mat4 toWorld = uModel * skin;
    Emit(toWorld * vec4(aPosition, 1.0), mat3(toWorld) * aNormal, vec2(0.0), aColor);
}
)";

const std::string depthVertex = std::string(meshAttributes) + depthEmit + placedInWorld;
const std::string instancedDepthVertex = std::string(meshAttributes) + depthEmit + placedPerCopy;
const std::string skinnedDepthVertex = std::string(depthEmit) + placedByJoints;

// What a material may do (a texture, a glint, the sun's shadows) is compiled in only where it is
// used: a software GPU runs both sides of every branch, so a flag tested here would cost as much as
// the work it skips. The sun's terms live in functions of their own (below).
const char* const litFragment = R"(
in vec2 vUv;
in vec3 vShadow;
in float vFog;
in vec4 vLit;
in vec3 vShadowable;
#ifdef GLOSSY
in vec3 vWorld;
in vec3 vNormal;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uEye;
uniform float uGloss;
#endif
float Sunlit(vec3 shadowCoord);
vec3 Glint(vec3 n, vec3 toEye, vec3 toSun, float gloss);
uniform sampler2D uTexture;
uniform vec3 uFogColor;
out vec4 fragColor;
void main() {
    float sun = Sunlit(vShadow);
    vec3 lit = vLit.rgb + vShadowable * sun;
#ifdef TEXTURED
    vec4 picture = texture(uTexture, vUv);
    lit *= picture.rgb;
    float alpha = vLit.a * picture.a;
#else
    float alpha = vLit.a;
#endif
#ifdef GLOSSY
    lit += uLightColor * Glint(normalize(vNormal), normalize(uEye - vWorld), -uLightDirection, uGloss) * sun;
#endif
    fragColor = vec4(mix(lit, uFogColor, vFog), alpha);
}
)";

// How much of the sun reaches a point: one comparison against the shadow map, which the depth
// texture's linear filter turns into a 2 x 2 soft edge. Points outside the map are left lit so the
// edge of the map never shows.
const char* const shadowTerms = R"(
uniform highp sampler2DShadow uShadowMap;
float Sunlit(vec3 shadowCoord) {
#ifdef SHADOWED
    if (any(lessThan(shadowCoord.xy, vec2(0.0))) || any(greaterThan(shadowCoord, vec3(1.0)))) return 1.0;
    return texture(uShadowMap, shadowCoord);
#else
    return 1.0;
#endif
}
)";

// Polished things (coins) catch the sun: a Blinn-Phong highlight, and at its heart a sharp glint.
const char* const glintTerms = R"(
vec3 Glint(vec3 n, vec3 toEye, vec3 toSun, float gloss) {
    float h = max(dot(n, normalize(toEye + toSun)), 0.0);
    float highlight = pow(h, 24.0) * 0.6 + pow(h, 256.0) * 2.5;
    return vec3(highlight * gloss);
}
)";

const std::string litFragmentAll = std::string(litFragment) + shadowTerms + glintTerms;

// The shadow pass writes depth only.
const char* const depthFragment = R"(
void main() {
}
)";

// A grid over the whole screen at the far plane (its cells from gl_VertexID, two triangles each; the
// count is WorldRenderer's kSkyColumns x kSkyRows). Each corner's view ray picks its place on the
// gradient and in the sun's haze, which vary too slowly across a cell to tell; a pixel is left the
// clouds. On a software GPU the sky's pixels were a tenth of the frame when each worked it all out.
const char* const skyVertex = R"(
uniform mat4 uInverseViewProjection;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec3 uSun;
uniform vec3 uSunColor;
uniform ivec2 uCells;  // columns, rows
out vec3 vSky;         // the gradient
out vec3 vSunLight;    // the sun and its haze, over the clouds too
out vec3 vCloud;       // where the ray meets the cloud layer, before the divide by z
out float vCloudFade;  // the clouds thin into the haze at the horizon
const float kGroundBelow = 0.25;  // below the horizon the gradient reaches the ground colour there
const ivec2 corners[6] = ivec2[6](ivec2(0, 0), ivec2(1, 0), ivec2(0, 1), ivec2(1, 0), ivec2(1, 1), ivec2(0, 1));
vec3 Ray(ivec2 corner) {  // the view ray through a corner of the grid
    vec2 p = vec2(corner) / vec2(uCells) * 2.0 - 1.0;
    vec4 far = uInverseViewProjection * vec4(p, 1.0, 1.0);
    vec4 near = uInverseViewProjection * vec4(p, -1.0, 1.0);
    return normalize(far.xyz / far.w - near.xyz / near.w);
}
void main() {
    int cell = gl_VertexID / 6;
    ivec2 first = ivec2(cell % uCells.x, cell / uCells.x);
    ivec2 at = first + corners[gl_VertexID % 6];
    vec2 p = vec2(at) / vec2(uCells) * 2.0 - 1.0;
    vec3 d = Ray(at);
    float up = clamp(d.y, 0.0, 1.0);
    vSky = d.y >= 0.0 ? mix(uHorizon, uTop, up * (2.0 - up)) : mix(uHorizon, uGround, clamp(-d.y / kGroundBelow, 0.0, 1.0));
    float sun = max(dot(d, -uSun), 0.0);
    float glow = sun * sun;
    glow *= glow;
    glow *= glow;  // sun^8: the haze around the sun
    vSunLight = uSunColor * (glow * 0.12 + smoothstep(0.9985, 0.9995, sun) * 0.8);
    // The layer is met at d.xz / (d.y + 0.06); below the horizon the divisor stays put, so a cell
    // across the horizon never divides by nothing (no clouds are drawn there anyway).
    vCloud = vec3(d.xz * 0.2, max(d.y, 0.0) + 0.06);
    vCloudFade = smoothstep(0.0, 0.12, d.y);
    gl_Position = vec4(p, 1.0, 1.0);
    // A cell whose every ray points down more steeply than the gradient reaches is all the ground
    // colour, which the screen is cleared to: it is left out (on a riding view the lower half of
    // the screen, which the ground hides anyway). Rays between the corners point lower still.
    float highest = max(max(Ray(first).y, Ray(first + ivec2(1, 0)).y), max(Ray(first + ivec2(0, 1)).y, Ray(first + 1).y));
    if (highest < -kGroundBelow) gl_Position = vec4(2.0, 2.0, 1.0, 1.0);
}
)";

// Sunlit cloud tops over a greyer underside: a tiling picture of noise (made once, see
// ProceduralTexture's "clouds") says how thick they are, a cut-off leaves patches of blue between.
const char* const skyFragment = R"(
in vec3 vSky;
in vec3 vSunLight;
in vec3 vCloud;
in float vCloudFade;
uniform vec2 uCloudDrift;
uniform sampler2D uClouds;
out vec4 fragColor;
void main() {
    float cover = smoothstep(0.5, 0.78, texture(uClouds, vCloud.xy / vCloud.z + uCloudDrift).r) * vCloudFade;
    vec3 cloud = mix(vec3(0.78, 0.8, 0.86), vec3(1.0), smoothstep(0.2, 0.9, cover));
    fragColor = vec4(mix(vSky, cloud, cover * 0.9) + vSunLight, 1.0);
}
)";

const char* const uiVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition.x / uScreen.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

const char* const uiFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    fragColor = texture(uTexture, vUv) * vColor;
}
)";

}  // namespace

const ShaderSource kDepthShader{"depth", depthVertex.c_str(), depthFragment};
const ShaderSource kInstancedDepthShader{"instanced depth", instancedDepthVertex.c_str(), depthFragment};
const ShaderSource kSkinnedDepthShader{"skinned depth", skinnedDepthVertex.c_str(), depthFragment};
const ShaderSource kSkyShader{"sky", skyVertex, skyFragment};
const ShaderSource kUiShader{"ui", uiVertex, uiFragment};

ComposedShader LitShader(LitPlacement placement, unsigned features) {
    static const char* const names[] = {"lit", "instanced", "skinned"};
    ComposedShader shader{names[static_cast<int>(placement)], "", ""};
    std::string defines;
    for (auto [feature, word] :
         {std::pair{kLitTextured, "TEXTURED"}, {kLitGlossy, "GLOSSY"}, {kLitShadowed, "SHADOWED"}})
        if (features & feature) {
            defines += "#define " + std::string(word) + "\n";
            shader.name += std::string(" ") + word;
        }
    switch (placement) {
        case LitPlacement::InWorld:
            shader.vertex = std::string(meshAttributes) + litEmit + placedInWorld;
            break;
        case LitPlacement::PerCopy:
            shader.vertex = std::string(meshAttributes) + litEmit + placedPerCopy;
            break;
        case LitPlacement::ByJoints:
            shader.vertex = std::string(litEmit) + placedByJoints;
            break;
    }
    shader.fragment = defines + litFragmentAll;
    return shader;
}
