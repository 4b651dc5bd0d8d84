#include "engine/backend/gl/Shaders.h"

// Bodies only: ShaderProgram puts the version and precision lines of the context in front. They keep
// to what GLSL 330 core and GLSL ES 3.00 both accept.

namespace {

const char* const litVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uViewProjection;
uniform vec2 uUvScale;
uniform vec2 uUvOffset;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
void main() {
    vWorld = aPosition;
    vNormal = aNormal;
    vUv = aUv * uUvScale + uUvOffset;
    vColor = aColor;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// Copies of one mesh, each placed by its own matrix (an attribute stepped once per copy).
const char* const instancedVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in mat4 aPlacement;
uniform mat4 uViewProjection;
uniform vec2 uUvScale;
uniform vec2 uUvOffset;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
void main() {
    vec4 world = aPlacement * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = mat3(aPlacement) * aNormal;
    vUv = aUv * uUvScale + uUvOffset;
    vColor = aColor;
    gl_Position = uViewProjection * world;
}
)";

// A skinned model in its own space: each vertex follows up to four joints by its weights, then the
// model's placement takes it to the world. Same outputs as the lit vertex stage.
const char* const skinnedVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aJoints;
layout(location = 4) in vec4 aWeights;
uniform mat4 uViewProjection;
uniform mat4 uModel;
uniform mat4 uJoints[48];
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
void main() {
    mat4 skin = aWeights.x * uJoints[int(aJoints.x)] + aWeights.y * uJoints[int(aJoints.y)] +
                aWeights.z * uJoints[int(aJoints.z)] + aWeights.w * uJoints[int(aJoints.w)];
    mat4 toWorld = uModel * skin;
    vec4 world = toWorld * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = mat3(toWorld) * aNormal;
    vUv = vec2(0.0);
    vColor = aColor;
    gl_Position = uViewProjection * world;
}
)";

// The low-poly look comes from the meshes: their facets carry one normal each.
const char* const litFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
uniform vec4 uColor;
uniform sampler2D uTexture;
uniform bool uTextured;  // plain colours skip the sampling, a good share of a software GPU's work
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uEye;
uniform vec3 uFogColor;
uniform vec2 uFog;
out vec4 fragColor;
void main() {
    vec3 n = normalize(vNormal);
    vec4 base = (uTextured ? uColor * texture(uTexture, vUv) : uColor) * vColor;
    // Half-Lambert: faces turned from the sun keep some shape instead of going flat dark.
    float wrap = dot(n, -uLightDirection) * 0.5 + 0.5;
    float diffuse = wrap * wrap;
    vec3 sky = uAmbient * (0.75 + 0.25 * n.y);
    vec3 lit = base.rgb * (sky + uLightColor * diffuse);
    float fog = uFog.y > uFog.x ? clamp((distance(vWorld, uEye) - uFog.x) / (uFog.y - uFog.x), 0.0, 1.0) : 0.0;
    fragColor = vec4(mix(lit, uFogColor, fog), base.a);
}
)";

// A triangle over the whole screen; each pixel's view ray picks its place on the gradient.
const char* const skyVertex = R"(
uniform mat4 uInverseViewProjection;
out vec3 vRay;
void main() {
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    vec4 far = uInverseViewProjection * vec4(p, 1.0, 1.0);
    vec4 near = uInverseViewProjection * vec4(p, -1.0, 1.0);
    vRay = far.xyz / far.w - near.xyz / near.w;
    gl_Position = vec4(p, 1.0, 1.0);  // on the far plane
}
)";

const char* const skyFragment = R"(
in vec3 vRay;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec3 uSun;
uniform vec3 uSunColor;
out vec4 fragColor;
void main() {
    vec3 d = normalize(vRay);
    float up = clamp(d.y, 0.0, 1.0);
    vec3 c = d.y >= 0.0 ? mix(uHorizon, uTop, up * (2.0 - up)) : mix(uHorizon, uGround, clamp(-d.y * 4.0, 0.0, 1.0));
    float sun = max(dot(d, -uSun), 0.0);
    float glow = sun * sun;
    glow *= glow;
    glow *= glow;  // sun^8: the haze around the sun
    c += uSunColor * (glow * 0.12 + smoothstep(0.9985, 0.9995, sun) * 0.8);
    fragColor = vec4(c, 1.0);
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

const ShaderSource kLitShader{"lit", litVertex, litFragment};
const ShaderSource kInstancedShader{"instanced", instancedVertex, litFragment};
const ShaderSource kSkinnedShader{"skinned", skinnedVertex, litFragment};
const ShaderSource kSkyShader{"sky", skyVertex, skyFragment};
const ShaderSource kUiShader{"ui", uiVertex, uiFragment};
