/*
 * Builds unit-sized shapes, centred on the origin, as flat-shaded triangle lists. Each shape
 * appends its facets to one MeshData and counts their indices from the vertices already there, so
 * parts such as caps can follow one another freely. Neighbouring facets repeat their corners
 * instead of sharing them, since each facet needs its own normal. Named picks a shape by its text
 * name.
 */
#include "engine/backend/gl/PrimitiveMesh.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <numbers>

namespace {

constexpr float tau = 2 * std::numbers::pi_v<float>;

// One flat quad, corners counter-clockwise seen from the front.
void AddQuad(MeshData& m, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 normal,
             glm::vec2 uvScale = {1, 1}) {
    auto base = static_cast<uint32_t>(m.vertices.size());
    m.vertices.push_back({a, normal, glm::vec2{0, 0} * uvScale});
    m.vertices.push_back({b, normal, glm::vec2{1, 0} * uvScale});
    m.vertices.push_back({c, normal, glm::vec2{1, 1} * uvScale});
    m.vertices.push_back({d, normal, glm::vec2{0, 1} * uvScale});
    m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

// A disc of `segments` at height y, facing up or down.
void AddCap(MeshData& m, int segments, float radius, float y, bool up) {
    // Makes segments + 2 vertices: the centre, then a rim whose last point repeats the first, so
    // that a + 1 is valid for the last triangle too. With 8 segments that is 10 vertices and 24
    // indices.
    auto centre = static_cast<uint32_t>(m.vertices.size());
    glm::vec3 normal{0, up ? 1.0f : -1.0f, 0};
    m.vertices.push_back({{0, y, 0}, normal, {0.5f, 0.5f}});
    for (int i = 0; i <= segments; ++i) {
        float a = tau * static_cast<float>(i) / static_cast<float>(segments);
        float c = std::cos(a), s = std::sin(a);
        m.vertices.push_back({{radius * c, y, radius * s}, normal, {0.5f + 0.5f * c, 0.5f + 0.5f * s}});
    }
    for (int i = 0; i < segments; ++i) {
        auto a = centre + 1 + static_cast<uint32_t>(i);
        // The angle grows from +x towards +z, which is clockwise seen from above, so the upward
        // cap swaps its rim points.
        if (up)
            m.indices.insert(m.indices.end(), {centre, a + 1, a});
        else
            m.indices.insert(m.indices.end(), {centre, a, a + 1});
    }
}

}  // namespace

// Six separate quads make 24 vertices, since the three faces that meet at a corner have different
// normals.
MeshData PrimitiveMesh::Box() {
    MeshData m;
    const float h = 0.5f;
    AddQuad(m, {-h, -h, h}, {h, -h, h}, {h, h, h}, {-h, h, h}, {0, 0, 1});       // front (+z)
    AddQuad(m, {h, -h, -h}, {-h, -h, -h}, {-h, h, -h}, {h, h, -h}, {0, 0, -1});  // back
    AddQuad(m, {h, -h, h}, {h, -h, -h}, {h, h, -h}, {h, h, h}, {1, 0, 0});       // right
    AddQuad(m, {-h, -h, -h}, {-h, -h, h}, {-h, h, h}, {-h, h, -h}, {-1, 0, 0});  // left
    AddQuad(m, {-h, h, h}, {h, h, h}, {h, h, -h}, {-h, h, -h}, {0, 1, 0});       // top
    AddQuad(m, {-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h}, {0, -1, 0});  // bottom
    return m;
}

// One quad facing +y with nothing on its underside, so it vanishes from below when back faces are
// culled.
MeshData PrimitiveMesh::Plane() {
    MeshData m;
    const float h = 0.5f;
    AddQuad(m, {-h, 0, h}, {h, 0, h}, {h, 0, -h}, {-h, 0, -h}, {0, 1, 0});
    return m;
}

// Each side has four vertices of its own and each cap adds segments + 2: 8 segments give 32 + 20 =
// 52 vertices. Fewer than 3 segments enclose no volume.
MeshData PrimitiveMesh::Cylinder(int segments) {
    MeshData m;
    const float r = 0.5f, h = 0.5f;
    for (int i = 0; i < segments; ++i) {
        float a0 = tau * static_cast<float>(i) / static_cast<float>(segments);
        float a1 = tau * static_cast<float>(i + 1) / static_cast<float>(segments);
        glm::vec3 p0{r * std::cos(a0), 0, r * std::sin(a0)}, p1{r * std::cos(a1), 0, r * std::sin(a1)};
        // The normal points out at the middle angle: with 4 segments the first side spans 0 to 90
        // degrees and faces 45.
        glm::vec3 n = glm::normalize(glm::vec3{std::cos((a0 + a1) / 2), 0, std::sin((a0 + a1) / 2)});
        auto base = static_cast<uint32_t>(m.vertices.size());
        float u0 = static_cast<float>(i) / static_cast<float>(segments);
        // Taken from i + 1, so the last side ends at u = 1 instead of jumping back to 0.
        float u1 = static_cast<float>(i + 1) / static_cast<float>(segments);
        m.vertices.push_back({p0 + glm::vec3{0, -h, 0}, n, {u0, 0}});
        m.vertices.push_back({p1 + glm::vec3{0, -h, 0}, n, {u1, 0}});
        m.vertices.push_back({p1 + glm::vec3{0, h, 0}, n, {u1, 1}});
        m.vertices.push_back({p0 + glm::vec3{0, h, 0}, n, {u0, 1}});
        // Seen from outside, going round the +y axis with growing angle is clockwise: wind the other way.
        m.indices.insert(m.indices.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
    }
    AddCap(m, segments, r, h, true);
    AddCap(m, segments, r, -h, false);
    return m;
}

MeshData PrimitiveMesh::Sphere(int segments, int rings) {
    // Each quad of the latitude-longitude grid gets its own corners and one normal (its centre's
    // direction), so it shades as one flat facet rather than two triangles that disagree.
    MeshData m;
    const float r = 0.5f;
    // j climbs from the bottom pole to the top: with 4 rings, j = 0 gives y = -0.5, j = 2 the
    // equator at 0 and j = 4 gives 0.5.
    auto point = [&](int i, int j) {
        float theta = tau * static_cast<float>(i) / static_cast<float>(segments);
        float phi =
            std::numbers::pi_v<float> * static_cast<float>(j) / static_cast<float>(rings);  // 0: bottom
        return glm::vec3{std::sin(phi) * std::cos(theta), -std::cos(phi), std::sin(phi) * std::sin(theta)} *
               r;
    };
    for (int j = 0; j < rings; ++j) {
        for (int i = 0; i < segments; ++i) {
            glm::vec3 a = point(i, j), b = point(i + 1, j), c = point(i, j + 1), d = point(i + 1, j + 1);
            // The corners are measured from the sphere's centre, so their sum points towards the
            // middle of the quad.
            glm::vec3 n = glm::normalize(a + b + c + d);
            float u0 = static_cast<float>(i) / static_cast<float>(segments);
            float u1 = static_cast<float>(i + 1) / static_cast<float>(segments);
            float v0 = static_cast<float>(j) / static_cast<float>(rings);
            float v1 = static_cast<float>(j + 1) / static_cast<float>(rings);
            auto base = static_cast<uint32_t>(m.vertices.size());
            m.vertices.push_back({a, n, {u0, v0}});
            m.vertices.push_back({b, n, {u1, v0}});
            m.vertices.push_back({c, n, {u0, v1}});
            m.vertices.push_back({d, n, {u1, v1}});
            // At the poles one edge is a point; the quad is then one triangle and one sliver of none.
            m.indices.insert(m.indices.end(), {base, base + 2, base + 1, base + 1, base + 2, base + 3});
        }
    }
    return m;
}

MeshData PrimitiveMesh::Cone(int segments) {
    MeshData m;
    const float r = 0.5f, h = 0.5f;
    // How far the side's normal tilts up: radius over height, here 0.5 / 1 = 0.5. The side runs by
    // (-0.5, 1) in radius and height, and its dot product with (1, 0.5) is -0.5 + 0.5 = 0, a right
    // angle.
    float slope = r / (2 * h);
    for (int i = 0; i < segments; ++i) {
        float a0 = tau * static_cast<float>(i) / static_cast<float>(segments);
        float a1 = tau * static_cast<float>(i + 1) / static_cast<float>(segments);
        float am = (a0 + a1) / 2;
        glm::vec3 n = glm::normalize(glm::vec3{std::cos(am), slope, std::sin(am)});
        auto base = static_cast<uint32_t>(m.vertices.size());
        m.vertices.push_back({{r * std::cos(a0), -h, r * std::sin(a0)}, n, {0, 0}});
        m.vertices.push_back({{r * std::cos(a1), -h, r * std::sin(a1)}, n, {1, 0}});
        m.vertices.push_back({{0, h, 0}, n, {0.5f, 1}});
        m.indices.insert(m.indices.end(), {base, base + 2, base + 1});
    }
    AddCap(m, segments, r, -h, false);
    return m;
}

// Names must match exactly, in lower case; an unknown one gives nullopt, which leaves the response
// to the caller.
std::optional<MeshData> PrimitiveMesh::Named(std::string_view name) {
    if (name == "box") return Box();
    if (name == "plane") return Plane();
    if (name == "cylinder") return Cylinder();
    if (name == "sphere") return Sphere();
    if (name == "cone") return Cone();
    return std::nullopt;
}
