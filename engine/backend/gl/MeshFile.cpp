/*
 * Turns a JSON mesh file into vertices and indices, and throws with the path in the message when a
 * check fails. Load parses the text and takes one of two ways: a height grid, which HeightField
 * builds, or flat arrays, which it checks against each other before copying. SmoothNormals fills
 * in the normals for a grid and for arrays that bring none, and relies on the indices being valid
 * by then.
 */
#include "engine/backend/gl/MeshFile.h"

#include <glm/geometric.hpp>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/io/File.h"

namespace {

// A missing key gives an empty list rather than an error, so the caller decides whether the values
// are required.
std::vector<float> Floats(const nlohmann::json& doc, const char* key, const std::string& path) {
    if (!doc.contains(key)) return {};
    if (!doc[key].is_array())
        throw std::runtime_error(path + ": \"" + key + "\" must be an array of numbers");
    std::vector<float> out;
    out.reserve(doc[key].size());
    for (auto& v : doc[key]) {
        if (!v.is_number()) throw std::runtime_error(path + ": \"" + key + "\" must be an array of numbers");
        out.push_back(v.get<float>());
    }
    return out;
}

// A grid of heights: `columns` x `rows` points `cell` metres apart from `origin` (x, z), heights
// row by row (rows along +z), texture coordinates one unit per `uvMetres`.
MeshData HeightField(const nlohmann::json& field, const std::string& path) {
    auto number = [&](const char* key) {
        if (!field.contains(key) || !field[key].is_number())
            throw std::runtime_error(path + ": \"heightfield\" needs a number \"" + key + "\"");
        return field[key].get<float>();
    };
    const float cell = number("cell"), uvMetres = field.contains("uvMetres") ? number("uvMetres") : 1;
    // Fractions are cut off here: 3.7 columns count as 3, and the number of heights must then
    // match that.
    const auto columns = static_cast<int>(number("columns")), rows = static_cast<int>(number("rows"));
    std::vector<float> origin = Floats(field, "origin", path), heights = Floats(field, "heights", path);
    if (columns < 2 || rows < 2 || cell <= 0 || uvMetres <= 0 || origin.size() != 2)
        throw std::runtime_error(path +
                                 ": \"heightfield\" needs an origin, a cell size and at least 2 x 2 points");
    if (heights.size() != static_cast<size_t>(columns) * static_cast<size_t>(rows))
        throw std::runtime_error(path + ": \"heights\" must hold columns x rows numbers");
    MeshData m;
    m.vertices.reserve(heights.size());
    for (int j = 0; j < rows; ++j)
        for (int i = 0; i < columns; ++i) {
            glm::vec3 p{origin[0] + static_cast<float>(i) * cell,
                        heights[static_cast<size_t>(j * columns + i)],
                        origin[1] + static_cast<float>(j) * cell};
            // Texture coordinates follow x and z themselves, not the distance from the grid's
            // origin: with uvMetres 4, a point at x = 10 gets u = 2.5. The upward normal is a
            // placeholder that SmoothNormals replaces.
            m.vertices.push_back({p, {0, 1, 0}, glm::vec2(p.x, p.z) / uvMetres});
        }
    for (int j = 0; j + 1 < rows; ++j)
        for (int i = 0; i + 1 < columns; ++i) {
            // Both triangles wind so that they face +y. With 3 columns the first cell gives 0, 3,
            // 1 and 1, 3, 4.
            auto at = [&](int di, int dj) { return static_cast<uint32_t>((j + dj) * columns + i + di); };
            m.indices.insert(m.indices.end(), {at(0, 0), at(0, 1), at(1, 0), at(1, 0), at(0, 1), at(1, 1)});
        }
    return m;
}

void SmoothNormals(MeshData& m) {  // the faces' own normals, summed at shared corners
    for (auto& v : m.vertices) v.normal = {0, 0, 0};
    for (size_t i = 0; i < m.indices.size(); i += 3) {
        auto &a = m.vertices[m.indices[i]], &b = m.vertices[m.indices[i + 1]],
             &c = m.vertices[m.indices[i + 2]];
        // Left unnormalised: its length is twice the triangle's area, so larger faces pull a
        // shared normal more.
        glm::vec3 face = glm::cross(b.position - a.position, c.position - a.position);
        a.normal += face, b.normal += face, c.normal += face;
    }
    // A vertex in no triangle, or one whose faces cancel out, has a zero sum. It points up
    // instead, since zero has no direction to normalise.
    for (auto& v : m.vertices)
        v.normal = glm::length(v.normal) > 0 ? glm::normalize(v.normal) : glm::vec3{0, 1, 0};
}

}  // namespace

MeshData MeshFile::Load(const std::string& path) {
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(File::ReadAllText(path));
    } catch (const nlohmann::json::exception& e) {
        throw std::runtime_error(path + ": not a mesh file: " + e.what());
    }
    if (!doc.is_object()) throw std::runtime_error(path + ": not a mesh file: expected an object");
    // A heightfield wins: the flat arrays are not read when both are present.
    if (doc.contains("heightfield")) {
        if (!doc["heightfield"].is_object())
            throw std::runtime_error(path + ": \"heightfield\" must be an object");
        MeshData field = HeightField(doc["heightfield"], path);
        SmoothNormals(field);
        return field;
    }
    std::vector<float> p = Floats(doc, "positions", path), n = Floats(doc, "normals", path),
                       t = Floats(doc, "uvs", path), idx = Floats(doc, "indices", path);
    size_t count = p.size() / 3;
    if (p.empty() || p.size() % 3)
        throw std::runtime_error(path + ": \"positions\" must hold x, y, z triples");
    if (!n.empty() && n.size() != p.size())
        throw std::runtime_error(path + ": \"normals\" must match \"positions\"");
    if (!t.empty() && t.size() != count * 2)
        throw std::runtime_error(path + ": \"uvs\" must hold one u, v per vertex");
    if (idx.empty() || idx.size() % 3) throw std::runtime_error(path + ": \"indices\" must hold triangles");

    MeshData m;
    m.vertices.resize(count);
    for (size_t i = 0; i < count; ++i) {
        m.vertices[i].position = {p[i * 3], p[i * 3 + 1], p[i * 3 + 2]};
        if (!n.empty()) m.vertices[i].normal = {n[i * 3], n[i * 3 + 1], n[i * 3 + 2]};
        if (!t.empty()) m.vertices[i].uv = {t[i * 2], t[i * 2 + 1]};
    }
    // Indices arrive as floats, so each is checked before it is kept. The range tests come first
    // because casting a negative float to unsigned can be undefined; the last test refuses
    // fractions, as 2.5 becomes 2. With 4 vertices, 3 passes and 4 fails.
    for (float f : idx) {
        if (f < 0 || f >= static_cast<float>(count) || f != static_cast<float>(static_cast<uint32_t>(f)))
            throw std::runtime_error(path + ": index " + std::to_string(f) + " names no vertex");
        m.indices.push_back(static_cast<uint32_t>(f));
    }
    // Vertices that triangles share come out smooth, so flat faces need corners of their own in
    // the file.
    if (n.empty()) SmoothNormals(m);
    return m;
}
